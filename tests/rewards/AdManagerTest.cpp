/*
 * Checks how AdManager shares ads between two fake networks and passes earned rewards on to
 * RewardManager. The Ads helper installs both fakes, builds a scene with the two managers and
 * exposes the fakes' counters. Tests then set flags and readiness or raise network events, and
 * read back what was shown, what was requested and how many coins were paid. Availability is held
 * twice, as AdManager's own loaded flags and as the fakes' real state, and several cases make the
 * two disagree. The fakes must be installed before the scene is built, because AdManager connects
 * to them when it first becomes active.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform_kits/KitTestSupport.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/FakeAdNetworks.hpp"
#include "rewards/RewardManager.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;

namespace {

// Members are destroyed in reverse order, so the engine and its managers go before this helper
// lets go of the networks, and the slate, built first, goes last. The two raw pointers belong to
// the scene object and dangle once that object is destroyed.
struct Ads {
  kt::CleanSlate slate;
  std::shared_ptr<kt::FakeAdNetworkA> a = std::make_shared<kt::FakeAdNetworkA>();
  std::shared_ptr<kt::FakeAdNetworkB> b = std::make_shared<kt::FakeAdNetworkB>();
  test::TestEngine t;
  AdManager* ads = nullptr;
  RewardManager* rewards = nullptr;

  // The configuration goes into the slate before anything else is built, so AdManager starts with
  // it. configure runs while the scene is being built, which lets a test change AdManager's fields
  // before its start-up reads them.
  explicit Ads(std::function<void(AdManager&)> configure = {}, GameConfig config = {}) : slate(std::move(config)) {
    // The cast installs each fake under its interface type, while a and b still point to the same
    // object so that tests can steer it.
    Kits::Install(std::shared_ptr<AdNetworkA>(a));
    Kits::Install(std::shared_ptr<AdNetworkB>(b));
    t.Scene1([&](Scene& s) {
      Object& o = s.CreateObject("Managers");
      ads = &o.AddComponent<AdManager>();
      rewards = &o.AddComponent<RewardManager>();
      if (configure) configure(*ads);
    });
  }
  kt::FakePlacement& inter() { return *a->Get("Interstitial Ad"); }
  kt::FakePlacement& rewarded() { return *a->Get("Rewarded Ad"); }
  // What was put on screen, in order: "A:inter", "A:rewarded", "B:default", "B:rewardedVideo".
  std::vector<std::string> Shown() {
    // The result is grouped, not timed: the first network keeps counts, which are written out with
    // interstitials before rewarded ads, and the second network's list follows in its own order.
    std::vector<std::string> out;
    for (int i = 0; i < inter().shows; ++i) out.push_back("A:inter");
    for (int i = 0; i < rewarded().shows; ++i) out.push_back("A:rewarded");
    for (auto& s : b->shown) out.push_back("B:" + s);
    return out;
  }
};

LocalDateTime At(int y, int mo, int d, int h, int mi, int s) { return LocalDateTime{y, mo, d, h, mi, s}; }

}  // namespace

TEST(AdManager, FirstActivationWiresBothNetworksFromTheConfiguration) {
  GameConfig config;
  config.secondNetworkGameId = "991122";
  Ads ads({}, config);
  EXPECT_EQ(ads.b->gameId, "991122");
  EXPECT_EQ(ads.b->listeners, std::vector<AdNetworkBListener*>{ads.ads});
  EXPECT_EQ(ads.a->initializations, 1);
  EXPECT_EQ(ads.ads->banner.get(), ads.a->Get("Banner Ad").get());
  EXPECT_EQ(ads.ads->banner02.get(), ads.a->Get("Banner Ad 02").get());
  EXPECT_EQ(ads.ads->BannerRect.get(), ads.a->Get("Banner Ad Rect").get());
  // Compares addresses: AdManager must hold the very placement the network hands out under that
  // name, or events raised on the fake would not reach it.
  EXPECT_EQ(ads.ads->InterstitialAd.get(), &ads.inter());
  EXPECT_EQ(ads.ads->RewardedAd.get(), &ads.rewarded());
  ads.ads->ShowBanner02();
  ads.ads->HideRectangleBanner();
  EXPECT_EQ(ads.a->Get("Banner Ad 02")->loads, 1) << "showing a banner asks it to load and display";
  EXPECT_EQ(ads.a->Get("Banner Ad Rect")->hides, 1);
}

TEST(AdManager, ShowSequencePicksTheNetworkPerSlotAndFallsBack) {
  struct Case {
    int slot;
    bool initLoaded, rewardedLoaded;  // the facade's flags
    bool aInter, aRewarded;           // the first network really has them
    bool bSupported, bDefault, bRewarded;
    std::vector<std::string> shown;
    bool initAfter, rewardedAfter;
    int interLoads, rewardedLoads;    // next-ad requests to the first network
  };
  // Slots 0 and 1 go by the flag: if it is set, the first network is used even when its ad has
  // gone, and a ready second network is not tried. With the flag clear, the second network must be
  // both supported and ready with its default ad; a ready rewarded one does not stand in. Slots 4
  // to 6 differ: with the flag clear and no rewarded ad on the second network, the first is still
  // tried and may show.
  const Case cases[] = {
      // Interstitial, first network first; the flag is consumed.
      {0, true, false, true, false, true, true, false, {"A:inter"}, false, false, 1, 0},
      {1, true, false, true, false, true, true, false, {"A:inter"}, false, false, 1, 0},
      {0, false, false, true, false, true, true, false, {"B:default"}, false, false, 0, 0},
      {1, false, false, true, false, false, true, false, {}, false, false, 0, 0},
      {0, false, false, false, false, true, false, true, {}, false, false, 0, 0},
      // The flag says loaded but the ad has gone: nothing shows, the next one is requested.
      {0, true, false, false, false, true, true, false, {}, false, false, 1, 0},
      // Interstitial, second network first; the flag is kept.
      {2, true, false, true, false, true, true, false, {"B:default"}, true, false, 0, 0},
      {2, true, false, true, false, true, false, false, {"A:inter"}, true, false, 1, 0},
      {2, false, false, false, false, false, true, false, {}, false, false, 1, 0},
      // Rewarded, second network first.
      {3, false, true, false, true, true, false, true, {"B:rewardedVideo"}, false, true, 0, 0},
      {3, false, true, false, true, true, false, false, {"A:rewarded"}, false, true, 0, 1},
      // Rewarded, first network first.
      {4, false, true, false, true, true, false, true, {"A:rewarded"}, false, false, 0, 1},
      {5, false, true, false, true, true, false, true, {"A:rewarded"}, false, false, 0, 1},
      {6, false, true, false, true, true, false, true, {"A:rewarded"}, false, false, 0, 1},
      {4, false, false, false, true, true, false, true, {"B:rewardedVideo"}, false, false, 0, 0},
      {4, false, false, false, true, true, false, false, {"A:rewarded"}, false, false, 0, 1},
      {4, false, false, false, false, true, false, false, {}, false, false, 0, 1},
      // No such slot.
      {7, true, true, true, true, true, true, true, {}, true, true, 0, 0},
      {-1, true, true, true, true, true, true, true, {}, true, true, 0, 0},
  };
  for (const auto& c : cases) {
    // A new set for each case, so that the show and load counts start from zero.
    Ads ads;
    // Set directly rather than through the load events, so that a flag can disagree with what the
    // network really has.
    ads.ads->isinitLoaded = c.initLoaded;
    ads.ads->isRewardedLoaded = c.rewardedLoaded;
    ads.inter().loaded = c.aInter;
    ads.rewarded().loaded = c.aRewarded;
    ads.b->supported = c.bSupported;
    ads.b->defaultReady = c.bDefault;
    ads.b->rewardedReady = c.bRewarded;
    ads.ads->ShowSequence(c.slot);
    const std::string what = "slot " + std::to_string(c.slot) + " init=" + std::to_string(c.initLoaded) +
                             " rewarded=" + std::to_string(c.rewardedLoaded);
    EXPECT_EQ(ads.Shown(), c.shown) << what;
    EXPECT_EQ(ads.ads->isinitLoaded, c.initAfter) << what;
    EXPECT_EQ(ads.ads->isRewardedLoaded, c.rewardedAfter) << what;
    EXPECT_EQ(ads.inter().loads, c.interLoads) << what;
    EXPECT_EQ(ads.rewarded().loads, c.rewardedLoads) << what;
  }
}

// The first call clears isinitLoaded. No load event sets it again before the second call, which
// therefore takes the second network's default ad.
TEST(AdManager, AnImmediateSecondInterstitialGoesToTheSecondNetwork) {
  Ads ads;
  ads.ads->isinitLoaded = true;
  ads.inter().loaded = true;
  ads.b->defaultReady = true;
  ads.ads->ShowSequence(0);
  ads.ads->ShowSequence(0);
  EXPECT_EQ(ads.Shown(), (std::vector<std::string>{"A:inter", "B:default"}));
}

TEST(AdManager, TheFirstNetworksPlacementEventsDriveTheFlagsAndTheReward) {
  Ads ads;
  ads.inter().onLoaded.Raise();
  ads.rewarded().onLoaded.Raise();
  EXPECT_TRUE(ads.ads->isinitLoaded);
  EXPECT_TRUE(ads.ads->isRewardedLoaded);
  ads.inter().onFailedToLoad.Raise();
  ads.rewarded().onFailedToLoad.Raise();
  EXPECT_FALSE(ads.ads->isinitLoaded);
  EXPECT_FALSE(ads.ads->isRewardedLoaded);
  // This is the request the reward is paid for, so it has to be set before the event is raised.
  ads.rewards->RewardType_Gift = 1;
  const int32_t before = DataCentre::Coins;
  ads.rewarded().onRewardEarned.Raise();
  EXPECT_EQ(DataCentre::Coins, before + RewardManager::kGiftCoins);
}

TEST(AdManager, OnlyASecondNetworkAdWatchedToTheEndPays) {
  struct Case {
    const char* placement;
    AdShowResult result;
    bool pays;
  };
  // The default placement is an interstitial, yet a finished one pays as well.
  const Case cases[] = {{"rewardedVideo", AdShowResult::Finished, true}, {"video", AdShowResult::Finished, true},
                        {"rewardedVideo", AdShowResult::Skipped, false}, {"rewardedVideo", AdShowResult::Failed, false},
                        {"video", AdShowResult::Skipped, false}};
  // The expected balance is kGiftCoins or 0, not a running sum, so it relies on each new Ads
  // starting with no coins.
  for (const auto& c : cases) {
    Ads ads;
    ads.rewards->RewardType_Gift = 1;
    // Stops the test before the index below if nothing is registered.
    ASSERT_EQ(ads.b->listeners.size(), 1u);
    ads.b->listeners[0]->OnSecondaryAdStarted(c.placement);
    ads.b->listeners[0]->OnSecondaryAdFinished(c.placement, c.result);
    EXPECT_EQ(DataCentre::Coins, c.pays ? RewardManager::kGiftCoins : 0) << c.placement << " " << static_cast<int>(c.result);
  }
}

TEST(AdManager, ReleaseDateGateOpensAtLocalMidnight) {
  GameConfig config;
  config.releaseYear = 2030;
  config.releaseMonth = 6;
  config.releaseDay = 15;
  struct Case {
    LocalDateTime now;
    bool open;
  };
  // The date is compared as a whole, not field by field: 1 January 2031 is open although its month
  // and day are smaller than 6 and 15, and 31 December 2029 is closed although both are larger.
  // The release day counts from its first second.
  const Case cases[] = {
      {At(2029, 12, 31, 12, 0, 0), false}, {At(2030, 6, 14, 23, 59, 59), false}, {At(2030, 6, 15, 0, 0, 0), true},
      {At(2030, 6, 15, 0, 0, 1), true},    {At(2030, 6, 16, 0, 0, 0), true},     {At(2031, 1, 1, 0, 0, 0), true},
  };
  Ads ads({}, config);
  for (const auto& c : cases) {
    // The moment is copied into the source, which stays installed after this pass of the loop. One
    // AdManager serves all the cases, so the gate must read the clock at each call.
    LocalClock::SetSourceForTests([now = c.now] { return now; });
    EXPECT_EQ(ads.ads->ShowAdsForTimeCheck(), c.open)
        << c.now.year << "-" << c.now.month << "-" << c.now.day << " " << c.now.hour << ":" << c.now.minute << ":"
        << c.now.second;
  }
}

TEST(AdManager, AReleaseDateThatIsNoDateHoldsNothingBackButTheRestStillStarts) {
  // Created before Ads so that it catches the message logged while AdManager starts.
  kt::LogCapture logs;
  // 30 February does not exist, so releaseDate falls back to the smallest date and the gate is
  // open even with the clock at the start of year 1.
  Ads ads([](AdManager& a) {
    a.Day = 30;
    a.Month = 2;
    a.Year = 2030;
  });
  LocalClock::SetSourceForTests([] { return LocalDateTime{1, 1, 1, 0, 0, 0}; });
  EXPECT_TRUE(ads.ads->ShowAdsForTimeCheck());
  EXPECT_EQ(ads.ads->releaseDate, LocalDateTime::Min());
  EXPECT_TRUE(logs.Has("not a date"));
  EXPECT_EQ(ads.a->initializations, 1);
  EXPECT_EQ(ads.b->listeners.size(), 1u);
}

TEST(AdManager, ADestroyedFacadeStopsListeningToTheSecondNetwork) {
  Ads ads;
  Object::Destroy(&ads.ads->gameObject());
  // Destruction takes effect during the frame, so the listener is checked after it. From here on
  // ads.ads and ads.rewards must not be used, as both components were on the destroyed object.
  ads.t.Frames(1);
  EXPECT_TRUE(ads.b->listeners.empty());
  EXPECT_EQ(AdManager::Instance(), nullptr);
  // Events of the first network's placements reach nobody now.
  ads.rewarded().onRewardEarned.Raise();
}
