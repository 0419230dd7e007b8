#pragma once
// The one way the game shows advertisements: three banners, full-screen ads
// through numbered slots, and the banner release-date gate. It keeps no
// pacing of its own; it picks the network per slot and falls back to the
// other, and hands every completed rewarded view to the RewardManager.
//
// Slots of ShowSequence: 0, 1 interstitial, first network first; 2
// interstitial, second network first; 3 rewarded, second network first;
// 4, 5, 6 rewarded, first network first; any other value does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "menus/Singleton.hpp"
#include "platform/device/LocalClock.hpp"
#include "platform/kits/AdNetworkA.hpp"
#include "platform/kits/AdNetworkB.hpp"

namespace skyramp {

class AdManager : public Singleton<AdManager>, public AdNetworkBListener {
 public:
  static constexpr int kRewardedVideo = 4;  // the slot of every rewarded request

  // The registered facade; when none is, the first active one found in the
  // loaded scenes is registered (and kept across loads). nullptr when none.
  static AdManager* Instance();

  // Configuration (from GameConfig::Active() when made; a scene may change
  // them before the first activation).
  int32_t Day = 1;
  int32_t Month = 1;
  int32_t Year = 1;
  std::string secondaryNetworkGameId;
  std::string bannerPlacement, banner02Placement, bannerRectPlacement, interstitialPlacement, rewardedPlacement;
  std::string secondaryRewardedPlacement = "rewardedVideo";

  // Set at the first activation.
  LocalDateTime releaseDate = LocalDateTime::Min();
  std::shared_ptr<AdPlacement> banner;
  std::shared_ptr<AdPlacement> banner02;
  std::shared_ptr<AdPlacement> BannerRect;
  std::shared_ptr<AdPlacement> InterstitialAd;
  std::shared_ptr<AdPlacement> RewardedAd;

  // Follow the first network's load events.
  bool isinitLoaded = false;
  bool isRewardedLoaded = false;

  AdManager();

  void ShowBanner();
  void HideBanner();
  void ShowBanner02();
  void HideBanner02();
  void ShowRectangleBanner();
  void HideRectangleBanner();
  // True from local midnight of the release date on.
  bool ShowAdsForTimeCheck() const;
  void ShowSequence(int SeqIndex);
  void ShowPrimaryInterstitial();
  void ShowSecondaryInterstitial();
  void ShowPrimaryRewardedVideo();
  void ShowSecondaryRewardedVideo();
  // A rewarded view has completed.
  void RewardedAdReward();

  // The first network's placement events.
  void initLoaded() { isinitLoaded = true; }
  void initNotLoaded() { isinitLoaded = false; }
  void RewardedLoaded() { isRewardedLoaded = true; }
  void RewardedNotLoaded() { isRewardedLoaded = false; }

  // The second network's listener.
  void OnSecondaryAdReady(const std::string& surfacingId) override;
  void OnSecondaryAdError(const std::string& message) override;
  void OnSecondaryAdStarted(const std::string& surfacingId) override;
  void OnSecondaryAdFinished(const std::string& surfacingId, AdShowResult showResult) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  bool wantsUpdate() const override { return false; }

 private:
  void BindPlacementEvents();
  void UnbindPlacementEvents();
  static void Show(const std::shared_ptr<AdPlacement>& p);
  static void Hide(const std::shared_ptr<AdPlacement>& p);
  bool SecondaryDefaultReady() const;

  struct Binding {
    std::weak_ptr<AdPlacement> placement;
    KitEvent<>* event;
    std::uint64_t id;
  };
  std::vector<Binding> bindings_;
  std::weak_ptr<AdNetworkB> listeningTo_;
};

}  // namespace skyramp
