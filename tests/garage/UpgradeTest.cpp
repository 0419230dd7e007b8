// Upgrades in the garage: coin upgrades and their price, the top level, the
// rewarded upgrades paid by the reward manager, the one-time bar steps and
// the upgrade part of the tutorial.
#include <gtest/gtest.h>

#include "garage/MenuSceneFixture.hpp"
#include "garage/VehicalSelectionController.hpp"
#include "garage/VehicleTuning.hpp"
#include "rewards/RewardManager.hpp"

namespace skyramp::test {
namespace {

using DC = DataCentre;
using Garage = VehicalSelectionController;

// Every test here runs on car 0 of a fresh game, unless it picks another car. OpenGarage does not
// check the press itself: if the button does nothing, WaitScreen records the failure and gives
// null, which the tests assert on.
class GarageUpgrades : public MenuScene {
 protected:
  // Saves the state set so far (the garage reloads it) and opens the garage
  // from the main menu's garage button.
  Garage* OpenGarage() {
    DC::Save();
    if (!WaitScreen<MainMenuController>()) return nullptr;
    Click("Garage_btnClik");
    return WaitScreen<Garage>();
  }
  void SetUp() override { LoadMenu(); }
};

struct CoinCase {
  const char* what;
  Stat stat;
  const char* op;
  int32_t coins;
  int32_t level;
  int32_t wantCoins;
  int32_t wantLevel;
  int32_t wantPhysicalGain;
  bool wantCongratulation;
  bool wantFreeCoins;
};

// One menu scene serves all the cases: a pass sets coins and level, opens the garage, presses,
// checks, and walks back to the main menu. With 500 coins at level 1, a speed upgrade leaves 0
// coins, level 2, 10 more in the driving value and a bar one step longer. With 499 nothing is
// charged and the free coins panel opens.
TEST_F(GarageUpgrades, CoinUpgradesChargeFiveHundredOnlyWhenTheyUpgrade) {
  // An empty op marks the case whose button cannot be pressed, so the loop calls the method
  // directly.
  const CoinCase cases[] = {
      {"exactly 500 buys one and leaves 0", Stat::Speed, "Speed_Upgrade", 500, 1, 0, 2, 10, true, false},
      {"499 opens the free coins instead", Stat::Speed, "Speed_Upgrade", 499, 1, 499, 1, 0, false, true},
      {"acceleration adds 10 torque", Stat::Accel, "Accel_Upgrade", 800, 2, 300, 3, 10, true, false},
      {"nitro changes no driving value", Stat::Nitro, "Nitro_Upgrade", 1000, 1, 500, 2, 0, true, false},
      {"handling changes no driving value", Stat::Hand, "Handling_Upgrade", 1000, 3, 500, 4, 0, true, false},
      {"the top level takes no coins", Stat::Speed, "", 5000, 4, 5000, 4, 0, false, false},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables point into the game state, so the same variable also reads the reloaded values
    // after Restart.
    const StatTables tables = tuning::TablesOf(c.stat);
    DC::Coins = c.coins;
    (*tables.level)[0] = c.level;
    Garage* g = OpenGarage();
    ASSERT_NE(g, nullptr);
    // The baselines are taken after the garage has opened and before the press. Earlier cases may
    // already have raised this car's values, so the checks compare gains and not fixed numbers.
    const int32_t physical = (*tables.physical)[0];
    const float bar = (*tables.bar)[0];
    if (*c.op) {
      ASSERT_TRUE(Click(c.op));
    } else {
      // The gated button cannot be pressed at the top level; call it as an ungated button would.
      EXPECT_FALSE(CanClick("Speed_Upgrade"));
      g->Speed_Upgrade();
    }
    EXPECT_EQ(DC::Coins, c.wantCoins);
    EXPECT_EQ((*tables.level)[0], c.wantLevel);
    EXPECT_EQ((*tables.physical)[0], physical + c.wantPhysicalGain);
    // The bar moves by exactly one step when the level rose, and must stay put when it did not.
    EXPECT_FLOAT_EQ((*tables.bar)[0], c.wantLevel > c.level ? bar + (*tables.step)[0] : bar);
    EXPECT_EQ(g->Congratulation_Panel->activeSelf(), c.wantCongratulation);
    EXPECT_EQ(g->freeCoinsController->activeSelf(), c.wantFreeCoins);

    // Every coin upgrade saves, whatever happened.
    Restart();
    EXPECT_EQ(DC::Coins, c.wantCoins);
    EXPECT_EQ((*tables.level)[0], c.wantLevel);

    // The scene is shared, so a panel left open here could still be active in the next case and
    // break its check for a hidden panel.
    g->Congratulation_Panel->SetActive(false);
    g->freeCoinsController->SetActive(false);
    Click("SwitchPreviousMenu");
    WaitScreen<MainMenuController>();
  }
}

TEST_F(GarageUpgrades, TooFewCoinsRemembersTheCarOnShow) {
  // The price is 500, so 499 is the largest amount that still fails. The car is unlocked before
  // OpenGarage because the save in there carries it into the garage.
  DC::Coins = 499;
  DC::VehicleUnlocked[2] = true;
  ASSERT_NE(OpenGarage(), nullptr);
  Click("NextVehicle");
  Click("NextVehicle");
  Click("Speed_Upgrade");
  EXPECT_EQ(DC::SelectedVehicle, 2);
  Restart();
  EXPECT_EQ(DC::SelectedVehicle, 2) << "saved, so the garage reopens on this car";
}

// The bar starts at 0.4 and the step is (1 - 0.4) / 3 = 0.2, which gives 0.6, 0.8 and 1.0. Three
// upgrades take level 1 to 4, the driving value from 100 to 130 and the coins from 2000 to 500.
TEST_F(GarageUpgrades, ThreeSpeedUpgradesFillTheBarAndLockTheButton) {
  DC::Coins = 2000;
  Garage* g = OpenGarage();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(DC::SPEED_IMPOV_DECIMAL[0], 0.2f);
  const float want[] = {0.6f, 0.8f, 1.0f};
  for (float bar : want) {
    ASSERT_TRUE(Click("Speed_Upgrade"));
    EXPECT_NEAR(DC::Car_SPEED[0], bar, 1e-5f);
    // Click presses through hit-testing, so the panel is closed before the next pass needs the
    // button again.
    g->Congratulation_Panel->SetActive(false);
  }
  t.Frames(1);
  EXPECT_FALSE(CanClick("Speed_Upgrade")) << "level 4: the gated button is not interactable";
  EXPECT_FALSE(CanClick("Speed_AD"));
  EXPECT_TRUE(CanClick("Accel_Upgrade"));
  EXPECT_EQ(DC::Car_SPEED_ORIGNAL[0], 130);
  EXPECT_EQ(DC::Coins, 500);
}

// The bar and level end where three coin upgrades would take them, but the 100 coins and the
// driving value of 100 stay as they were.
TEST_F(GarageUpgrades, RewardedUpgradesFillTheBarWithoutCoinsOrTopSpeed) {
  DC::Coins = 100;
  ASSERT_NE(OpenGarage(), nullptr);
  RewardManager* rm = RewardManager::Instance();
  ASSERT_NE(rm, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Click("Speed_AD"));
    // The request waits in the field of the car on show, where 1 stands for speed.
    // ManageAllRewards then pays it out.
    EXPECT_EQ(rm->RewardTypeVehicle_01, 1);
    rm->ManageAllRewards();  // the video was watched to the end
    t.RunFor(0.2);           // the payment lock reopens
  }
  EXPECT_NEAR(DC::Car_SPEED[0], 1.0f, 1e-5f);
  EXPECT_EQ(DC::Car_SPEED_LEVEL[0], 4);
  EXPECT_EQ(DC::Car_SPEED_ORIGNAL[0], 100);
  EXPECT_EQ(DC::Coins, 100);
}

// The field names count from 1 and the car index from 0, so car 4 uses RewardTypeVehicle_05. The
// stored number is the stat: 1 speed, 2 acceleration, 3 handling, 4 nitro. The methods are called
// directly, with the car set by hand, so no car has to be unlocked or browsed to.
TEST_F(GarageUpgrades, RewardedRequestsNameTheirCarAndStat) {
  Garage* g = OpenGarage();
  ASSERT_NE(g, nullptr);
  RewardManager* rm = RewardManager::Instance();
  ASSERT_NE(rm, nullptr);
  DC::CurrentVehicleinSelection = 9;
  g->Hand_AD();
  EXPECT_EQ(rm->RewardTypeVehicle_10, 3) << "car 9 is RewardTypeVehicle_10; handling is 3";
  DC::CurrentVehicleinSelection = 4;
  g->Nitro_AD();
  EXPECT_EQ(rm->RewardTypeVehicle_05, 4);
  g->Accel_AD();
  EXPECT_EQ(rm->RewardTypeVehicle_05, 2);
  DC::CurrentVehicleinSelection = 10;  // not a car: no request
  g->Speed_AD();
  // A speed request would have written 1 here; the 3 is still the handling request from car 9.
  EXPECT_EQ(rm->RewardTypeVehicle_10, 3);
}

// A step is a third of what the bar lacks, so three upgrades fill it. Deriving it again after an
// upgrade would shrink it: at 0.6 the step would become 0.133, and the two upgrades left would end
// near 0.87 instead of 1.
TEST_F(GarageUpgrades, BarStepsAreDerivedOnceAndKept) {
  DC::Coins = 5000;
  ASSERT_NE(OpenGarage(), nullptr);
  for (Stat stat : tuning::kDerivationOrder) {
    const StatTables tables = tuning::TablesOf(stat);
    for (int car = 0; car < tuning::kCarCount; ++car)
      EXPECT_FLOAT_EQ((*tables.step)[static_cast<std::size_t>(car)], (1.0f - (*tables.bar)[static_cast<std::size_t>(car)]) / 3.0f);
  }
  EXPECT_EQ(DC::BRAKES_IMPOV_DECIMAL[0], 0.0f) << "brakes have no upgrade";
  EXPECT_FALSE(DC::Upgrade_Level_Increment);
  // The upgrade moves the bar first, so a second derivation would give a different step and show
  // up below.
  Click("Speed_Upgrade");
  const auto steps = DC::SPEED_IMPOV_DECIMAL;

  // A restart and a second visit to the garage leave the steps alone.
  Restart();
  EXPECT_EQ(DC::SPEED_IMPOV_DECIMAL, steps);
  ReloadMenu();
  ASSERT_NE(OpenGarage(), nullptr);
  EXPECT_EQ(DC::SPEED_IMPOV_DECIMAL, steps);
}

// The tutorial goes from state 3 (speed hint) to 4 (handling hint) to 5, one step for each
// upgrade. The 1000 coins pay for exactly these two.
TEST_F(GarageUpgrades, TutorialHintsFollowTheUpgrades) {
  DC::TutorialState = 3;
  DC::Coins = 1000;
  Garage* g = OpenGarage();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->Tutorial_SpeedUpgrade->activeSelf());
  Click("Speed_Upgrade");  // also bound to Tutorial_UpgradeHanding
  EXPECT_FALSE(g->Tutorial_SpeedUpgrade->activeSelf());
  EXPECT_TRUE(g->Tutorial_HandUpgrade->activeSelf());
  EXPECT_EQ(DC::TutorialState, 4);
  g->Congratulation_Panel->SetActive(false);
  Click("Handling_Upgrade");
  EXPECT_FALSE(g->Tutorial_HandUpgrade->activeSelf());
  EXPECT_EQ(DC::TutorialState, 5);
  Restart();
  EXPECT_EQ(DC::TutorialState, 5);
}

}  // namespace
}  // namespace skyramp::test
