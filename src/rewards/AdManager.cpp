/*
 * Routes numbered ad requests to one of two networks and passes completed rewarded views to the
 * reward manager. Awake must run first: it fetches the placements, subscribes to both networks and
 * works out the release date. From then on, load events from the first network set two flags,
 * which ShowSequence reads to choose a network and clears once it has used them. Completions from
 * either network meet in RewardedAdReward, and OnDestroy undoes the subscriptions.
 */
#include "rewards/AdManager.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/kits/Kits.hpp"
#include "rewards/RewardManager.hpp"

namespace skyramp {

AdManager::AdManager() {
  const GameConfig& c = GameConfig::Active();
  Day = c.releaseDay;
  Month = c.releaseMonth;
  Year = c.releaseYear;
  secondaryNetworkGameId = c.secondNetworkGameId;
  bannerPlacement = c.bannerPlacement;
  banner02Placement = c.banner02Placement;
  bannerRectPlacement = c.bannerRectPlacement;
  interstitialPlacement = c.interstitialPlacement;
  rewardedPlacement = c.rewardedPlacement;
  secondaryRewardedPlacement = c.secondRewardedPlacement;
}

AdManager* AdManager::Instance() {
  if (AdManager* a = Singleton<AdManager>::Instance()) return a;
  if (!Engine::Exists()) return nullptr;
  AdManager* found = Engine::Get().FindObjectOfType<AdManager>();
  // Registers a manager that has not registered itself yet, but not one already being destroyed.
  // The result is read back from the singleton, so an object that failed to register is not
  // returned.
  if (found && !found->gameObject().pendingDestroy()) found->SingletonAwake();
  return Singleton<AdManager>::Instance();
}

void AdManager::Awake() {
  if (!SingletonAwake()) return;  // a later copy: its object is on its way out

  auto second = Kits::adNetworkBHandle();
  // Listening starts before Initialize so that no callback raised during start-up is missed.
  second->AddListener(this);
  listeningTo_ = second;
  second->Initialize(secondaryNetworkGameId);

  AdNetworkA& first = Kits::adNetworkA();
  banner = first.GetPlacement(bannerPlacement);
  banner02 = first.GetPlacement(banner02Placement);
  BannerRect = first.GetPlacement(bannerRectPlacement);
  InterstitialAd = first.GetPlacement(interstitialPlacement);
  RewardedAd = first.GetPlacement(rewardedPlacement);
  // The handlers must be attached before Initialize below, or an early load event would leave the
  // flags false.
  BindPlacementEvents();
  first.Initialize(nullptr);

  if (!LocalDateTime::Midnight(Year, Month, Day, releaseDate)) {
    // The earliest possible time makes ShowAdsForTimeCheck true at any clock reading.
    releaseDate = LocalDateTime::Min();
    log::Warn("ad release date {}-{}-{} is not a date; banners are not held back", Year, Month, Day);
  }
}

// For a later copy that left Awake early, the bindings and the network pointer are empty, so
// nothing is removed here.
void AdManager::OnDestroy() {
  UnbindPlacementEvents();
  if (auto second = listeningTo_.lock()) second->RemoveListener(this);
  listeningTo_.reset();
}

// The placement configuration: which entry point each placement event reaches.
void AdManager::BindPlacementEvents() {
  // The handlers hold a Ref and test it on each event, so one that fires after the manager is gone
  // does nothing.
  Ref<AdManager> self(this);
  auto bind = [&](const std::shared_ptr<AdPlacement>& p, KitEvent<>& event, void (AdManager::*entry)()) {
    if (!p) return;
    const std::uint64_t id = event.Add([self, entry] {
      if (AdManager* a = self.get()) (a->*entry)();
    });
    // The event pointer leads into the placement itself and is valid only while that lives; the
    // weak pointer stored beside it lets UnbindPlacementEvents check this first.
    bindings_.push_back({p, &event, id});
  };
  // This test can't be left to bind: the arguments below already dereference the placement.
  if (InterstitialAd) {
    bind(InterstitialAd, InterstitialAd->onLoaded, &AdManager::initLoaded);
    bind(InterstitialAd, InterstitialAd->onFailedToLoad, &AdManager::initNotLoaded);
  }
  if (RewardedAd) {
    bind(RewardedAd, RewardedAd->onLoaded, &AdManager::RewardedLoaded);
    bind(RewardedAd, RewardedAd->onFailedToLoad, &AdManager::RewardedNotLoaded);
    bind(RewardedAd, RewardedAd->onRewardEarned, &AdManager::RewardedAdReward);
  }
}

void AdManager::UnbindPlacementEvents() {
  for (const Binding& b : bindings_)
    if (auto p = b.placement.lock()) b.event->Remove(b.id);
  bindings_.clear();
}

void AdManager::Show(const std::shared_ptr<AdPlacement>& p) {
  if (p) p->Load();  // a banner displays itself once loaded
}

void AdManager::Hide(const std::shared_ptr<AdPlacement>& p) {
  if (p) p->Hide();
}

void AdManager::ShowBanner() { Show(banner); }
void AdManager::HideBanner() { Hide(banner); }
void AdManager::ShowBanner02() { Show(banner02); }
void AdManager::HideBanner02() { Hide(banner02); }
void AdManager::ShowRectangleBanner() { Show(BannerRect); }
void AdManager::HideRectangleBanner() { Hide(BannerRect); }

bool AdManager::ShowAdsForTimeCheck() const { return releaseDate <= LocalClock::Now(); }

bool AdManager::SecondaryDefaultReady() const {
  const AdNetworkB& second = Kits::adNetworkB();
  return second.IsSupported() && second.IsReady();
}

void AdManager::ShowSequence(int SeqIndex) {
  switch (SeqIndex) {
    case 0:
    case 1:
      // Clearing the flag sends the next request to the second network until another load event
      // arrives. Two quick calls with slot 0 and one loaded ad thus try the first network, then
      // the second.
      if (isinitLoaded) {
        ShowPrimaryInterstitial();
        isinitLoaded = false;
      } else {
        ShowSecondaryInterstitial();
      }
      break;
    case 2:
      if (SecondaryDefaultReady())
        Kits::adNetworkB().Show();
      else
        ShowPrimaryInterstitial();
      break;
    case 3:
      if (Kits::adNetworkB().IsReady(secondaryRewardedPlacement))
        Kits::adNetworkB().Show(secondaryRewardedPlacement);
      else
        ShowPrimaryRewardedVideo();
      break;
    case 4:
    case 5:
    case 6:
      if (isRewardedLoaded) {
        ShowPrimaryRewardedVideo();
        isRewardedLoaded = false;
      } else {
        ShowSecondaryRewardedVideo();
      }
      break;
    default: break;
  }
}

void AdManager::ShowPrimaryInterstitial() {
  if (!InterstitialAd) return;
  if (InterstitialAd->IsLoaded()) InterstitialAd->Show();
  // Runs whether or not an ad was shown: it requests the next one after a show, or one for a later
  // call when none was loaded.
  InterstitialAd->Load();
}

void AdManager::ShowSecondaryInterstitial() {
  if (SecondaryDefaultReady()) Kits::adNetworkB().Show();
}

void AdManager::ShowPrimaryRewardedVideo() {
  if (!RewardedAd) return;
  if (RewardedAd->IsLoaded()) RewardedAd->Show();
  RewardedAd->Load();
}

// With slot 4, a false isRewardedLoaded and the second network not ready, control ends in
// ShowPrimaryRewardedVideo, which still requests a load, so a later request can succeed.
void AdManager::ShowSecondaryRewardedVideo() {
  if (Kits::adNetworkB().IsReady(secondaryRewardedPlacement))
    Kits::adNetworkB().Show(secondaryRewardedPlacement);
  else
    ShowPrimaryRewardedVideo();
}

void AdManager::RewardedAdReward() {
  if (RewardManager* rewards = RewardManager::Instance())
    rewards->ManageAllRewards();
  else
    log::Warn("a rewarded ad completed but there is no reward manager");
}

void AdManager::OnSecondaryAdReady(const std::string&) {}
void AdManager::OnSecondaryAdError(const std::string&) {}
void AdManager::OnSecondaryAdStarted(const std::string&) {}

void AdManager::OnSecondaryAdFinished(const std::string&, AdShowResult showResult) {
  if (showResult == AdShowResult::Finished) RewardedAdReward();
}

}  // namespace skyramp
