// Through the real objects: the facade, the reward manager and both local ad
// networks, with a stand-in for the first free-coin offer's widget.
#include <gtest/gtest.h>

#include "platform/kits/local/AdScreen.hpp"
#include "platform/kits/local/LocalAds.hpp"
#include "platform_kits/KitTestSupport.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/RewardManager.hpp"
#include "state/DataCentre.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;
using DC = DataCentre;

namespace {

// The offer's widget, as far as this test needs it: pays 5000 once five
// videos have been counted.
struct OfferWidget : Component {
  int payouts = 0;
  int ad = 0;
  void LateUpdate() override {
    if (DC::AdsIncrement2000 >= 5 && ad == 0) {
      ad = 1;
      DC::AddCoins(5000);
      DC::AdsIncrement2000 = 0;
      DC::Save();
      ++payouts;
      Invoke("ResetAD", 1.0f, [this] { ad = 0; });
    }
  }
  bool wantsLateUpdate() const override { return true; }
};

struct Game {
  kt::CleanSlate slate;
  test::TestEngine t;
  OfferWidget* offer = nullptr;
  Game() {
    t.Scene1([&](Scene& s) {
      Object& m = s.CreateObject("Managers");
      m.AddComponent<AdManager>();
      m.AddComponent<RewardManager>();
      offer = &s.CreateObject("FreeCash1").AddComponent<OfferWidget>();
    });
    t.RunFor(2.0);  // both networks have loaded
  }
  // The watch button: request, then a rewarded video.
  void Watch() {
    RewardManager::Instance()->is3000 = 1;
    RewardManager::Instance()->RewardType = 1;
    AdManager::Instance()->ShowSequence(4);
  }
};

}  // namespace

TEST(FreeCoinOffer, FiveWatchedVideosPay5000OnceEvenWhenEachIsReportedTwice) {
  Game g;
  std::vector<std::string> networks;
  for (int video = 0; video < 5; ++video) {
    g.Watch();
    ASSERT_TRUE(AdScreen::Busy()) << "video " << video;
    networks.push_back(AdScreen::Current()->network);
    ASSERT_TRUE(LocalAds::Finish(2));  // the network reports the completion twice
    EXPECT_EQ(DC::AdsIncrement2000, video + 1 == 5 ? 5 : video + 1) << "video " << video;
    // The locks reopen after 1 s; the first network's next ad needs 1.5 s, so
    // every other video comes from the second network.
    g.t.RunFor(1.1);
  }
  EXPECT_EQ(g.offer->payouts, 1);
  EXPECT_EQ(DC::Coins, 5000);
  EXPECT_EQ(DC::AdsIncrement2000, 0);
  // The first network's ad when its flag is up, else the second's.
  EXPECT_NE(std::find(networks.begin(), networks.end(), "first network"), networks.end());
  EXPECT_NE(std::find(networks.begin(), networks.end(), "second network"), networks.end());
  g.t.RunFor(2.0);
  EXPECT_EQ(g.offer->payouts, 1) << "paid once";
}

TEST(FreeCoinOffer, ASkippedVideoCountsNothingAndTheRequestWaitsForTheNext) {
  Game g;
  g.Watch();
  ASSERT_TRUE(LocalAds::Skip());
  g.t.RunFor(2.0);
  EXPECT_EQ(DC::AdsIncrement2000, 0);
  // Another screen asks for a gift; its video pays both.
  RewardManager::Instance()->RewardType_Gift = 1;
  AdManager::Instance()->ShowSequence(4);
  ASSERT_TRUE(AdScreen::Busy());
  g.t.RunFor(AdScreen::kRewardedSeconds + 0.1);  // watched to the end
  EXPECT_EQ(DC::AdsIncrement2000, 1);
  EXPECT_EQ(DC::Coins, RewardManager::kGiftCoins);
}

TEST(FreeCoinOffer, NoAdAnywhereShowsNothingAndPaysNothing) {
  Game g;
  ASSERT_TRUE(LocalAds::SetFill(LocalAds::Network::First, AdFill::Never));
  ASSERT_TRUE(LocalAds::SetFill(LocalAds::Network::Second, AdFill::Never));
  g.t.Frames(1);
  g.Watch();
  EXPECT_FALSE(AdScreen::Busy());
  g.t.RunFor(3.0);
  EXPECT_EQ(DC::AdsIncrement2000, 0);
  EXPECT_EQ(RewardManager::Instance()->is3000, 1) << "the request stays pending";
  ASSERT_TRUE(LocalAds::SetFill(LocalAds::Network::First, AdFill::Ready));
  g.t.RunFor(2.0);
  AdManager::Instance()->ShowSequence(4);
  ASSERT_TRUE(AdScreen::Busy()) << "the first network has an ad again";
  ASSERT_TRUE(LocalAds::Finish());
  EXPECT_EQ(DC::AdsIncrement2000, 1);
}
