#pragma once
// The second ad network, played locally: after initialisation with a game id
// (digits) its two placements load after kLoadSeconds of real time and
// report ready, or an error with fill Never. Any placement watched to the end
// finishes with Finished; closed early, Skipped; shown while not ready, Failed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/AdNetworkB.hpp"
#include "platform/kits/local/AdFill.hpp"

namespace skyramp {

struct GameConfig;

class LocalAdNetworkB : public AdNetworkB {
 public:
  static constexpr float kLoadSeconds = 1.0f;
  static constexpr float kInitSeconds = 0.1f;

  // defaultPlacement is an interstitial that can be closed; rewardedPlacement
  // a rewarded video.
  LocalAdNetworkB(std::string defaultPlacement, std::string rewardedPlacement, bool testAds);
  explicit LocalAdNetworkB(const GameConfig& config);
  ~LocalAdNetworkB() override;

  void AddListener(AdNetworkBListener* listener) override;
  void RemoveListener(AdNetworkBListener* listener) override;
  void Initialize(const std::string& gameId) override;
  bool IsSupported() const override { return true; }
  bool IsReady(std::string_view placementId = {}) const override;
  void Show(std::string_view placementId = {}) override;

  void SetFill(AdFill fill);
  AdFill fill() const;
  bool initialized() const;
  std::size_t listenerCount() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace skyramp
