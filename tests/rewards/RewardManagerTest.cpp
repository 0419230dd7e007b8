#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "menus/IMenuController.hpp"
#include "platform/core/Time.hpp"
#include "platform_kits/KitTestSupport.hpp"
#include "rewards/RewardHooks.hpp"
#include "rewards/RewardManager.hpp"
#include "state/DataCentre.hpp"
#include "support/TestEngine.hpp"

using namespace skyramp;
namespace kt = skyramp::testing;
using DC = DataCentre;

namespace {

// Stands in for the level's revive screen.
struct RevivePanel : IMenuController {
  int switchedBack = 0, timeUps = 0;
  void SwitchPreviousMenu() override { ++switchedBack; }
};

// One running engine with a reward manager and, unless told otherwise, a revive panel hooked up to
// it. The slate is declared before the engine, so it is set up first and torn down last. Without a
// panel this fixture installs no revive hooks, and panel stays null.
struct Rewards {
  kt::CleanSlate slate;
  test::TestEngine t;
  RewardManager* rm = nullptr;
  RevivePanel* panel = nullptr;

  explicit Rewards(bool withPanel = true) {
    t.Scene1([&](Scene& s) {
      rm = &s.CreateObject("RewardManager").AddComponent<RewardManager>();
      if (withPanel) panel = &s.CreateObject("Revive").AddComponent<RevivePanel>();
    });
    if (withPanel) {
      Ref<RevivePanel> ref(panel);
      RewardHooks::revivePanel = [ref]() -> IMenuController* { return ref.get(); };
      // The downcast holds because the hook above hands out nothing but this fixture's
      // RevivePanel.
      RewardHooks::afterRewardTimeup = [](IMenuController& p) { ++static_cast<RevivePanel&>(p).timeUps; };
    }
    // All ten cars get the same step of 0.1 per upgrade, so an expected bar is simply the old
    // value plus 0.1, whichever car is tested.
    for (int car = 0; car < 10; ++car) {
      DC::SPEED_IMPOV_DECIMAL[static_cast<std::size_t>(car)] = 0.1f;
      DC::ACCEL_IMPOV_DECIMAL[static_cast<std::size_t>(car)] = 0.1f;
      DC::HAND_IMPOV_DECIMAL[static_cast<std::size_t>(car)] = 0.1f;
      DC::NITRO_IMPOV_DECIMAL[static_cast<std::size_t>(car)] = 0.1f;
    }
  }
};

// One kind of reward: how to request it and what shows it was paid.
struct Kind {
  const char* name;
  std::function<void(RewardManager&)> request;
  // Returns how many times the reward was paid rather than a yes or no, so a double payment shows
  // up as 2.
  std::function<int64_t(Rewards&)> paid;
};

// Car levels start at 1, hence the minus 1, and coins are divided by the gift's size to give a
// number of gifts. The revive and extra time entries read the panel, so these checks need a
// Rewards built with one.
const Kind kKinds[] = {
    {"free coins 1", [](RewardManager& r) { r.RewardType = 1, r.is3000 = 1; }, [](Rewards&) { return DC::AdsIncrement2000; }},
    {"free coins 2", [](RewardManager& r) { r.RewardType = 2, r.is5000 = 1; }, [](Rewards&) { return DC::AdsIncrement5000; }},
    {"free coins 3", [](RewardManager& r) { r.RewardType = 3, r.is10000 = 1; }, [](Rewards&) { return DC::AdsIncrement15000; }},
    {"free coins 4", [](RewardManager& r) { r.RewardType = 4, r.is20000 = 1; }, [](Rewards&) { return DC::AdsIncrement50000; }},
    {"revive", [](RewardManager& r) { r.RewardType = 5; }, [](Rewards& w) { return w.panel->switchedBack; }},
    {"extra time", [](RewardManager& r) { r.RewardType = 6; }, [](Rewards& w) { return w.panel->timeUps; }},
    {"speed of car 4", [](RewardManager& r) { r.RewardTypeVehicle_05 = 1; }, [](Rewards&) { return DC::Car_SPEED_LEVEL[4] - 1; }},
    {"nitro of car 9", [](RewardManager& r) { r.RewardTypeVehicle_10 = 4; }, [](Rewards&) { return DC::Car_NITRO_LEVEL[9] - 1; }},
    {"gift", [](RewardManager& r) { r.RewardType_Gift = 1; }, [](Rewards&) { return DC::Coins / RewardManager::kGiftCoins; }},
};

}  // namespace

TEST(RewardManager, ACompletionReportedTwicePaysOnce) {
  for (const Kind& k : kKinds) {
    // A new world for each kind keeps one kind's payment and closed lock from affecting the next.
    Rewards w;
    k.request(*w.rm);
    w.rm->ManageAllRewards();
    w.rm->ManageAllRewards();
    EXPECT_EQ(k.paid(w), 1) << k.name;
    w.t.Frames(3);
    w.rm->ManageAllRewards();  // a late duplicate, still within the lock's window
    EXPECT_EQ(k.paid(w), 1) << k.name;
  }
}

TEST(RewardManager, NothingPendingPaysNothing) {
  Rewards w;
  w.rm->ManageAllRewards();
  for (const Kind& k : kKinds) EXPECT_EQ(k.paid(w), 0) << k.name;
  // A free-coin type without its request flag pays nothing either.
  w.rm->RewardType = 2;
  // Type 2 is set but is5000 is still 0, so the type alone must not count a video.
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::AdsIncrement5000, 0);
}

// Closes each lock by a payment, then looks at it three times: after a long stretch with time
// stopped, just before its delay is over, and just after. For the 0.1 s lock the last two looks
// come at 0.05 s and 0.15 s of game time.
TEST(RewardManager, LocksReopenAfterTheirDelayInGameTimeOnly) {
  struct Case {
    const char* what;
    std::function<void(RewardManager&)> request;
    // The locks do not share one encoding: the free-coin and revive locks are open at 0, the
    // vehicle and gift locks at 1. Each case therefore brings its own test.
    std::function<bool(RewardManager&)> open;
    double delay;
  };
  const Case cases[] = {
      {"free coins 1", [](RewardManager& r) { r.RewardType = 1, r.is3000 = 1; },
       [](RewardManager& r) { return r.abFreeCash1 == 0; }, 1.0},
      {"free coins 4", [](RewardManager& r) { r.RewardType = 4, r.is20000 = 1; },
       [](RewardManager& r) { return r.abFreeCash4 == 0; }, 1.0},
      {"revive", [](RewardManager& r) { r.RewardType = 5; }, [](RewardManager& r) { return r.abFreeTime == 0; }, 1.0},
      {"speed", [](RewardManager& r) { r.RewardTypeVehicle_01 = 1; },
       [](RewardManager& r) { return r.abRewardTypeVehicle == 1; }, 0.1},
      {"handling", [](RewardManager& r) { r.RewardTypeVehicle_01 = 3; },
       [](RewardManager& r) { return r.abRewardTypeVehicle == 1; }, 0.2},
      {"gift", [](RewardManager& r) { r.RewardType_Gift = 1; },
       [](RewardManager& r) { return r.abRewardTypeGiftCoins == 1; }, 0.1},
  };
  for (const auto& c : cases) {
    Rewards w;
    c.request(*w.rm);
    w.rm->ManageAllRewards();
    ASSERT_FALSE(c.open(*w.rm)) << c.what;
    Time::SetTimeScale(0.0f);  // a paused game holds the lock
    // Longer than the whole delay, so a lock that ran on real time would have reopened by now.
    w.t.RunFor(c.delay + 2.0);
    EXPECT_FALSE(c.open(*w.rm)) << c.what << ": reopened while time stood still";
    Time::SetTimeScale(1.0f);
    w.t.RunFor(c.delay - 0.05);
    EXPECT_FALSE(c.open(*w.rm)) << c.what << ": reopened early";
    w.t.RunFor(0.1);
    EXPECT_TRUE(c.open(*w.rm)) << c.what;
  }
}

TEST(RewardManager, AFreeCoinRequestFlagClearsOneSecondAfterItsPayment) {
  Rewards w;
  w.rm->RewardType = 3;
  w.rm->is10000 = 1;
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::AdsIncrement15000, 1);
  // The type is left standing after a payment, so the cleared flag is what keeps the later
  // dispatch from counting again.
  EXPECT_EQ(w.rm->RewardType, 3) << "the type stays; only the flag decides";
  w.t.RunFor(1.1);
  EXPECT_EQ(w.rm->is10000, 0);
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::AdsIncrement15000, 1) << "a video with no new request counts nothing";
}

TEST(RewardManager, ASkippedRequestIsPaidByTheNextCompletedAd) {
  Rewards w;
  // Free coins 1 asked, its ad skipped: nothing reported. Then a car upgrade is asked and watched.
  w.rm->RewardType = 1;
  w.rm->is3000 = 1;
  w.rm->RewardTypeVehicle_03 = 2;
  // The two requests sit in different fields, so a single dispatch pays both the old free-coin
  // request and the new upgrade.
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::AdsIncrement2000, 1);
  EXPECT_EQ(DC::Car_ACCEL_LEVEL[2], 2);
}

// Free coins 1 to 4 and the revive rewards 5 and 6 share the one RewardType field, so the later
// request overwrites the earlier. Only the flag is3000 survives, and it counts nothing until
// RewardType is 1 again.
TEST(RewardManager, ARevivePendingInTheSharedFieldReplacesAFreeCoinRequest) {
  Rewards w;
  w.rm->RewardType = 1;
  w.rm->is3000 = 1;
  w.rm->RewardType = 5;  // the revive screen asks in between
  w.rm->ManageAllRewards();
  EXPECT_EQ(w.panel->switchedBack, 1);
  EXPECT_EQ(DC::AdsIncrement2000, 0);
  EXPECT_EQ(w.rm->RewardType, 0);
  EXPECT_EQ(w.rm->is3000, 1) << "the offer's flag stays and counts once the type names it again";
  // No time has to pass here: the revive payment closed its own lock, abFreeTime, and not the one
  // for free coins 1.
  w.rm->RewardType = 1;
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::AdsIncrement2000, 1);
}

TEST(RewardManager, RevivePaymentsSetTimeBackToNormalWithOrWithoutAScreen) {
  for (bool withPanel : {true, false}) {
    for (int type : {5, 6}) {
      Rewards w(withPanel);
      // Starts from a stopped game, as on a revive screen, so the scale of 1 checked below can
      // only come from the payment.
      Time::SetTimeScale(0.0f);
      w.rm->RewardType = type;
      w.rm->ManageAllRewards();
      EXPECT_EQ(Time::timeScale(), 1.0f) << type;
      EXPECT_EQ(w.rm->RewardType, 0) << type;
      EXPECT_EQ(w.rm->abFreeTime, 1) << type;
      if (withPanel) {
        EXPECT_EQ(w.panel->switchedBack, type == 5 ? 1 : 0);
        EXPECT_EQ(w.panel->timeUps, type == 6 ? 1 : 0);
      }
      // The lock counts game time, so it can reopen here only because the payment set time running
      // again.
      w.t.RunFor(1.05);
      EXPECT_EQ(w.rm->abFreeTime, 0) << type;
    }
  }
}

TEST(RewardManager, AnUpgradeGoesToTheCarWhoseFieldAskedForIt) {
  Rewards w;
  // The field numbers start at 1 and the car arrays at 0: RewardTypeVehicle_03 belongs to index 2,
  // while the selection points at index 5.
  DC::CurrentVehicleinSelection = 5;  // the garage has browsed on to another car
  const float bar = DC::Car_HAND[2];
  w.rm->RewardTypeVehicle_03 = 3;
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::Car_HAND_LEVEL[2], 2);
  EXPECT_FLOAT_EQ(DC::Car_HAND[2], bar + 0.1f);
  EXPECT_EQ(DC::Car_HAND_LEVEL[5], 1) << "the car on show is not the one that asked";
  EXPECT_EQ(w.rm->RewardTypeVehicle_03, 0);
}

TEST(RewardManager, OneDispatchPaysOnlyTheLowestPendingUpgrade) {
  Rewards w;
  w.rm->RewardTypeVehicle_01 = 1;
  w.rm->RewardTypeVehicle_02 = 2;
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::Car_SPEED_LEVEL[0], 2);
  EXPECT_EQ(DC::Car_ACCEL_LEVEL[1], 1);
  EXPECT_EQ(w.rm->RewardTypeVehicle_02, 2) << "still pending";
  // Outlasts the 0.1 s lock that the speed upgrade closed; a dispatch before that would leave the
  // second car's request waiting.
  w.t.RunFor(0.15);
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::Car_ACCEL_LEVEL[1], 2);
}

// Takes car index 7 from level 3 to 4, the top, then asks once more. The request must still be
// cleared, or it would stay pending and, as the lowest one, hold up upgrades for later cars.
TEST(RewardManager, AnUpgradeAtTheTopLevelIsConsumedAndChangesNothing) {
  Rewards w;
  DC::Car_SPEED_LEVEL[7] = 3;
  w.rm->RewardTypeVehicle_08 = 1;
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::Car_SPEED_LEVEL[7], 4);
  // Read after the paid upgrade, so the comparison below covers only the request made at the top
  // level.
  const float bar = DC::Car_SPEED[7];
  w.t.RunFor(0.15);
  w.rm->RewardTypeVehicle_08 = 1;
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::Car_SPEED_LEVEL[7], 4);
  EXPECT_FLOAT_EQ(DC::Car_SPEED[7], bar);
  EXPECT_EQ(w.rm->RewardTypeVehicle_08, 0);
  EXPECT_EQ(w.rm->abRewardTypeVehicle, 2) << "the lock closes and reopens as for a paid one";
}

TEST(RewardManager, CoinsAndCountersStopAtTheLargest32BitValue) {
  Rewards w;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Leaves room for just 100 more coins, so the gift must stop at the limit rather than wrap round
  // to a negative balance.
  DC::Coins = kMax - 100;
  DC::AdsIncrement2000 = kMax;
  w.rm->RewardType_Gift = 1;
  w.rm->RewardType = 1;
  w.rm->is3000 = 1;
  w.rm->ManageAllRewards();
  EXPECT_EQ(DC::Coins, kMax);
  EXPECT_EQ(DC::AdsIncrement2000, kMax);
}

TEST(RewardManager, AFreeCoinPaymentIsSavedAndAGiftWaitsForTheNextSave) {
  Rewards w;
  w.rm->RewardType = 2;
  w.rm->is5000 = 1;
  w.rm->RewardType_Gift = 1;
  w.rm->ManageAllRewards();
  // Clears the values held in memory before loading, so whatever comes back was really saved.
  // Counter and gift were paid in the same dispatch, so finding 1 and 0 shows that the save did
  // not include the gift.
  PreferenceStore::ResetForTests();
  DC::ResetToInitialValues();
  DC::Load();
  EXPECT_EQ(DC::AdsIncrement5000, 1);
  EXPECT_EQ(DC::Coins, 0) << "the gift is written with the next save of the record";
}
