#pragma once
// The one full-screen advertisement on show, shared by both local networks:
// a panel marked "ADVERTISEMENT" over everything, a countdown in real time
// and a close button. Closing before the end is a skip; a countdown that runs
// out is a view watched to the end.
#include <functional>
#include <string>

namespace skyramp {

enum class AdEnd { Completed, Skipped };

struct AdShowing {
  std::string network;    // "first network", "second network"
  std::string placement;
  bool rewarded = false;
  float seconds = 3.0f;   // length of the countdown
  bool testAd = false;    // shown with developer keys
};

class AdScreen {
 public:
  static constexpr float kInterstitialSeconds = 3.0f;
  static constexpr float kRewardedSeconds = 5.0f;

  // reports: how many times the network reports the completion (1 normally).
  using OnEnd = std::function<void(AdEnd end, int reports)>;

  static bool Busy();
  // Shows an ad; false (and nothing shown) while another one is on show.
  static bool Begin(const AdShowing& what, OnEnd onEnd);
  // The ad on show is watched to the end, its completion reported `reports`
  // times (at least 1). False when no ad is on show.
  static bool Finish(int reports = 1);
  // The ad on show is closed early. False when no ad is on show.
  static bool Skip();
  static void Tick(float realDelta);

  // The ad on show, or nullptr; seconds left of its countdown.
  static const AdShowing* Current();
  static float Remaining();
  // Drops the ad on show without reporting anything.
  static void Reset();
};

}  // namespace skyramp
