// The free-coin offers: a watched video raises an offer's count; the panel
// pays the offer's lump once the count reaches its target.
#include <gtest/gtest.h>

#include <limits>

#include "garage/MenuSceneFixture.hpp"
#include "rewards/FreeCashOffer.hpp"
#include "rewards/RewardManager.hpp"

namespace skyramp::test {
namespace {

using DC = DataCentre;

// Each test starts with the free-coins panel open. A failed assertion in SetUp keeps the test body
// from running.
class FreeCoins : public MenuScene {
 protected:
  void SetUp() override {
    LoadMenu();
    ASSERT_NE(WaitScreen<MainMenuController>(), nullptr);
    ASSERT_TRUE(Click("freecoins_BtnClick"));
  }
  // A rewarded video watched to the end.
  void VideoCompleted() {
    // Call this after clicking a watch button: the click leaves the request in RewardManager, and
    // that request decides which count goes up. The frame gives the panel time to notice the new
    // count and pay.
    RewardManager::Instance()->ManageAllRewards();
    t.Frames(1);
  }
  template <typename Offer>
  Offer* OfferOnPanel() {
    return Find<Offer>();
  }
};

// count points at the live DataCentre counter, so the same pointer shows the value after a restart
// too. The number in watchOp is not the payout: WatchAdFor2000 pays 5000 after 5 videos.
struct OfferCase {
  const char* watchOp;
  int32_t* count;
  int32_t target;
  int32_t payout;
  const char* popup;
};

TEST_F(FreeCoins, EachOfferPaysItsLumpAtItsTarget) {
  const OfferCase cases[] = {
      {"WatchAdFor2000", &DC::AdsIncrement2000, 5, 5000, "5000"},
      {"WatchAdFor5000", &DC::AdsIncrement5000, 10, 10000, "10000"},
      {"WatchAdFor15000", &DC::AdsIncrement15000, 15, 15000, "15000"},
      {"WatchAdFor50000", &DC::AdsIncrement50000, 20, 20000, "20000"},
  };
  // For the first row the count starts at 3. One video makes it 4 and pays nothing; the next makes
  // it 5, which pays 5000 and puts the count back to 0.
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.watchOp);
    DC::Coins = 100;
    *c.count = c.target - 2;
    ASSERT_TRUE(Click(c.watchOp));
    VideoCompleted();
    EXPECT_EQ(*c.count, c.target - 1);
    EXPECT_EQ(DC::Coins, 100) << "one short of the target pays nothing";
    t.RunFor(1.1);  // the reward manager's lock and request flag reset
    ASSERT_TRUE(Click(c.watchOp));
    VideoCompleted();
    EXPECT_EQ(DC::Coins, 100 + c.payout);
    EXPECT_EQ(*c.count, 0);
    EXPECT_TRUE(Shown("MenuCanvas/FreeCoinsPanel/FreeCashPopup"));
    EXPECT_EQ(t.engine.Find("MenuCanvas/FreeCoinsPanel/FreeCashPopup/Card/Amount/FreeCashText")->GetComponent<Text>()->text,
              c.popup);
    Restart();
    EXPECT_EQ(DC::Coins, 100 + c.payout) << "paid and saved";
    EXPECT_EQ(*c.count, 0);
    ASSERT_TRUE(Click("CloseFreeCashPopup"));
    t.RunFor(1.1);
  }
}

TEST_F(FreeCoins, TheCountLabelFollowsTheCount) {
  DC::AdsIncrement5000 = 7;
  t.Frames(1);
  const auto* offer = OfferOnPanel<FreeCash2>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->AdsText->text, "7");
}

// 7 is over the target of 5, yet it pays a single 5000. The count of 5 set during the lock is
// held, not lost: nothing is paid at 0.5 s, and at 1.1 s the second 5000 arrives.
TEST_F(FreeCoins, ACountAboveTheTargetPaysOnceAndTheLockHoldsForASecond) {
  DC::Coins = 0;
  DC::AdsIncrement2000 = 7;
  t.Frames(1);
  EXPECT_EQ(DC::Coins, 5000);
  EXPECT_EQ(DC::AdsIncrement2000, 0) << "the excess is dropped";
  DC::AdsIncrement2000 = 5;
  t.RunFor(0.5);
  EXPECT_EQ(DC::Coins, 5000) << "no second payout within the second";
  t.RunFor(0.6);
  EXPECT_EQ(DC::Coins, 10000);
}

// The open panel does the paying, so a full count waits through the frames while it is closed and
// is paid by the click that opens it.
TEST_F(FreeCoins, CountsReachedWhileThePanelWasClosedPayWhenItOpens) {
  ASSERT_TRUE(Click("CloseFreeCoins"));
  DC::Coins = 0;
  DC::AdsIncrement50000 = 20;
  t.Frames(3);
  EXPECT_EQ(DC::Coins, 0);
  ASSERT_TRUE(Click("freecoins_BtnClick"));
  EXPECT_EQ(DC::Coins, 20000);
}

// Adding 5000 to a balance 100 below the maximum would overflow 32 bits, so the sum has to stop at
// the maximum.
TEST_F(FreeCoins, PayoutsStopAtTheLargestBalance) {
  DC::Coins = std::numeric_limits<int32_t>::max() - 100;
  DC::AdsIncrement2000 = 5;
  t.Frames(1);
  EXPECT_EQ(DC::Coins, std::numeric_limits<int32_t>::max());
}

TEST_F(FreeCoins, ASkippedVideoCountsNothing) {
  DC::AdsIncrement2000 = 2;
  ASSERT_TRUE(Click("WatchAdFor2000"));
  // This is longer than the 1.1 s that clears the request after a completed video, so time alone
  // does not clear one that was not completed.
  t.RunFor(2.0);  // no completion reported
  EXPECT_EQ(DC::AdsIncrement2000, 2);
  EXPECT_EQ(RewardManager::Instance()->is3000, 1) << "the request stays pending";
  EXPECT_EQ(RewardManager::Instance()->RewardType, 1);
}

}  // namespace
}  // namespace skyramp::test
