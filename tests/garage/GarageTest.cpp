// The garage: browsing with wrap-around, buying cars and their achievements,
// Play and the two ways in, and the stat bars growing on screen.
#include <gtest/gtest.h>

#include <memory>

#include "garage/AllVehicles.hpp"
#include "garage/MenuSceneFixture.hpp"
#include "garage/VehicalSelectionController.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/ui/Image.hpp"

namespace skyramp::test {
namespace {

using DC = DataCentre;
using Garage = VehicalSelectionController;

// Clicks through the menu scene as a player would and compares the results in DataCentre, the car
// models on show and the achievements noted by a recording services kit. A test sets its state
// first and then calls OpenGarage, which saves that state and needs the main menu to be on screen.
// Tests that open the garage several times therefore return to the main menu or reload the scene
// between rounds. A null from OpenGarage means that a screen on the way did not appear.
class GarageScreen : public MenuScene {
 protected:
  void SetUp() override {
    // The test keeps its own pointer to the recorder to read it later. It is installed before the
    // menu loads, so calls made during loading reach it too.
    services = std::make_shared<RecordingServices>();
    Kits::Install(std::shared_ptr<GameServicesKit>(services));
    LoadMenu();
  }
  // Saves the state set so far and enters the garage: browsing only from the
  // main menu's garage button, or on the way into a level.
  Garage* OpenGarage(bool browsing = true) {
    DC::Save();
    if (!WaitScreen<MainMenuController>()) return nullptr;
    if (browsing) {
      Click("Garage_btnClik");
    } else {
      Click("Environment01");
      if (!WaitScreen<LevelSelectionController>()) return nullptr;
      Click("LoadLevel", "0");
    }
    return WaitScreen<Garage>();
  }
  // Gives the index of the active car model, or -1 when none is active or there is no AllVehicles.
  // It walks the whole list rather than stopping at the first hit, so a second active model is
  // reported.
  int ShownModel() {
    int shown = -1;
    const auto* all = Find<AllVehicles>();
    for (std::size_t i = 0; all && i < all->allVehicles.size(); ++i)
      if (all->allVehicles[i] && all->allVehicles[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two cars on show";
        shown = static_cast<int>(i);
      }
    return shown;
  }
  std::shared_ptr<RecordingServices> services;
};

TEST_F(GarageScreen, BrowsingWrapsAroundTheNineCars) {
  struct Case {
    int from;
    const char* op;
    int presses;
    int want;
  };
  // The browsable cars are 0 to 8. Three steps back from 1 pass 0 and 8 and end on 7; nine steps
  // forward from 0 go once round to 0.
  const Case cases[] = {{8, "NextVehicle", 1, 0}, {0, "PreviousVehicle", 1, 8}, {3, "NextVehicle", 2, 5},
                        {0, "NextVehicle", 9, 0}, {1, "PreviousVehicle", 3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " from " + std::to_string(c.from));
    DC::SelectedVehicle = c.from;
    ASSERT_NE(OpenGarage(), nullptr);
    EXPECT_EQ(ShownModel(), c.from);
    for (int i = 0; i < c.presses; ++i) Click(c.op);
    EXPECT_EQ(DC::CurrentVehicleinSelection, c.want);
    EXPECT_EQ(ShownModel(), c.want);
    // Back to the main menu, where the next round's OpenGarage has to start.
    Click("SwitchPreviousMenu");
    WaitScreen<MainMenuController>();
    EXPECT_EQ(ShownModel(), -1) << "leaving the garage hides the cars";
  }
}

TEST_F(GarageScreen, ReopeningStartsFromTheSelectedCarAndBrowsingDoesNotSave) {
  DC::SelectedVehicle = 2;
  ASSERT_NE(OpenGarage(), nullptr);
  Click("NextVehicle");
  Click("NextVehicle");
  EXPECT_EQ(DC::CurrentVehicleinSelection, 4);
  Click("SwitchPreviousMenu");
  ASSERT_NE(WaitScreen<MainMenuController>(), nullptr);
  // The garage is opened by its button and not by OpenGarage, which would save and so blur what
  // browsing alone leaves behind.
  Click("Garage_btnClik");
  ASSERT_NE(WaitScreen<Garage>(), nullptr);
  EXPECT_EQ(DC::CurrentVehicleinSelection, 2);
}

TEST_F(GarageScreen, BuyingACarChargesItsPriceAndUnlocksItsAchievement) {
  struct Case {
    int car;
    int32_t coins;
    bool bought;
    int32_t wantCoins;
    int achievementSlot;  // 0: none
  };
  // The balances sit at or next to the price: 2500 just buys car 1 and leaves 0, 2499 is one short
  // and stays untouched, and 70001 buys car 7 and leaves 1.
  const Case cases[] = {
      {1, 2500, true, 0, 0}, {3, 15000, true, 0, 6}, {7, 70001, true, 1, 7},
      {1, 2499, false, 2499, 0}, {8, 899999, false, 899999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("car " + std::to_string(c.car) + " with " + std::to_string(c.coins));
    // Each round starts from the first values, or a car bought in an earlier round, such as car 1,
    // would no longer be locked.
    DC::ResetToInitialValues();
    DC::Coins = c.coins;
    DC::SelectedVehicle = c.car;
    Garage* g = OpenGarage();
    ASSERT_NE(g, nullptr);
    // Drops whatever was recorded on the way in, so the checks below see only what the purchase
    // unlocks.
    services->achievements.clear();
    EXPECT_TRUE(g->Lock->activeSelf());
    EXPECT_EQ(g->price_Lockedvehical_txt->text, std::to_string(DC::VehiclePrice[static_cast<std::size_t>(c.car)]));
    EXPECT_FALSE(Shown("MenuCanvas/Garage/PlayButton")) << "a locked car cannot be played";

    // One button, two outcomes: with enough coins it opens the confirmation and nothing is charged
    // yet; with too few it opens the free-coins panel instead.
    ASSERT_TRUE(Click("BuyVehical", std::to_string(c.car)));
    if (c.bought) {
      ASSERT_TRUE(g->BuyPopUp_BuyVehicle->activeSelf());
      ASSERT_TRUE(Click("YesBuyVehicle"));
      EXPECT_FALSE(g->BuyPopUp_BuyVehicle->activeSelf());
      EXPECT_FALSE(g->Lock->activeSelf());
      EXPECT_TRUE(CanClick("Speed_Upgrade")) << "the bought car's upgrades show";
    } else {
      EXPECT_TRUE(g->freeCoinsController->activeSelf());
      EXPECT_EQ(DC::SelectedVehicle, c.car);
      g->freeCoinsController->SetActive(false);
    }
    EXPECT_EQ(DC::VehicleUnlocked[static_cast<std::size_t>(c.car)], c.bought);
    EXPECT_EQ(DC::Coins, c.wantCoins);
    if (c.achievementSlot)
      EXPECT_EQ(services->achievements, std::vector<std::string>{AchievementId(c.achievementSlot)});
    else
      EXPECT_TRUE(services->achievements.empty());
    Restart();
    EXPECT_EQ(DC::VehicleUnlocked[static_cast<std::size_t>(c.car)], c.bought) << "kept after a restart";
    Click("SwitchPreviousMenu");
    WaitScreen<MainMenuController>();
  }
}

TEST_F(GarageScreen, TheLastCarHasItsOwnAchievement) {
  DC::Coins = 100000;
  Garage* g = OpenGarage();
  ASSERT_NE(g, nullptr);
  services->achievements.clear();
  DC::CurrentVehicleinSelection = 9;  // not browsable; reachable only by the tables
  // BuyVehical only asks and YesBuyVehicle charges. The second takes no car number, so the car has
  // to be settled before it is called.
  g->BuyVehical(9);
  g->YesBuyVehicle();
  EXPECT_TRUE(DC::VehicleUnlocked[9]);
  EXPECT_EQ(DC::Coins, 0);
  EXPECT_EQ(services->achievements, std::vector<std::string>{AchievementId(8)});
}

TEST_F(GarageScreen, ConfirmingAfterTheBalanceFellDoesNothing) {
  DC::Coins = 2500;
  DC::SelectedVehicle = 1;
  Garage* g = OpenGarage();
  ASSERT_NE(g, nullptr);
  Click("BuyVehical", "1");
  // The balance drops between the question and the answer, so YesBuyVehicle has to compare it with
  // the price again: 2000 no longer covers 2500.
  DC::Coins = 2000;
  Click("YesBuyVehicle");
  EXPECT_FALSE(DC::VehicleUnlocked[1]);
  EXPECT_EQ(DC::Coins, 2000);
  EXPECT_TRUE(g->BuyPopUp_BuyVehicle->activeSelf()) << "the pop-up stays open";
  Click("NoBuyVehicle");
  EXPECT_FALSE(g->BuyPopUp_BuyVehicle->activeSelf());
}

TEST_F(GarageScreen, BrowsingFromTheMainMenuNeverShowsPlay) {
  DC::Coins = 2500;
  ASSERT_NE(OpenGarage(true), nullptr);
  EXPECT_FALSE(CanClick("PlayButtonFunction"));
  // A fresh state starts on car 0, so one step leads to car 1, which the 2500 coins just cover.
  Click("NextVehicle");
  Click("BuyVehical", "1");
  Click("YesBuyVehicle");
  EXPECT_TRUE(DC::VehicleUnlocked[1]);
  EXPECT_FALSE(CanClick("PlayButtonFunction")) << "also after buying a car";
  // garage_btn is static and outlives the screen, so it has to be down once the garage is left.
  Click("Back_BtnFromGrage");
  EXPECT_FALSE(DC::garage_btn);
}

TEST_F(GarageScreen, PlayStoresTheCarAndLoadsTheChosenEnvironment) {
  struct Case {
    int env;
    const char* scene;
  };
  const Case cases[] = {{1, "GamePlay01"}, {2, "GamePlay02"}, {3, "FreeRoam"}, {0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("environment " + std::to_string(c.env));
    // The round before may have ended in a level scene, so the menu has to be loaded again.
    ReloadMenu();
    DC::VehicleUnlocked[5] = true;
    // The garage opens on car 4 and one step leads to the unlocked car 5, which shows that Play
    // stores the browsed car and not the one selected before.
    DC::SelectedVehicle = 4;
    Garage* g = OpenGarage(false);
    ASSERT_NE(g, nullptr);
    Click("NextVehicle");
    // OpenGarage went in through Environment01, so the wanted environment can be set only now,
    // just before Play reads it.
    DC::EnvID = c.env;
    services->achievements.clear();
    // No frame runs with this click: g and its overlay belong to the menu scene and must be looked
    // at before the scene switch replaces it.
    ASSERT_TRUE(Click("PlayButtonFunction", {}, /*runFrame=*/false));
    EXPECT_EQ(DC::SelectedVehicle, 5);
    EXPECT_EQ(services->achievements, std::vector<std::string>{AchievementId(4)});
    ASSERT_TRUE(g->Upper_loadingImage);
    EXPECT_TRUE(g->Upper_loadingImage->activeSelf()) << "the loading overlay is up";
    t.Frames(5);
    if (c.scene)
      EXPECT_EQ(t.engine.activeScene()->name(), c.scene);
    else
      EXPECT_EQ(t.engine.activeScene()->name(), "MainMenu") << "no scene for an unknown environment";
    Restart();
    EXPECT_EQ(DC::SelectedVehicle, 5);
  }
}

TEST_F(GarageScreen, BarsGrowFromZeroByAFixedStepPerFrame) {
  DC::SelectedVehicle = 0;
  Garage* g = OpenGarage();
  ASSERT_NE(g, nullptr);
  Image* speed = g->speedFillBar[0].get();
  ASSERT_NE(speed, nullptr);
  // How many frames the bar has grown since the garage opened is not known here, so going to car 1
  // and back gives it a defined start.
  Click("NextVehicle");
  Click("PreviousVehicle");  // back on car 0: its bars restart at 0, then one frame ran
  EXPECT_NEAR(speed->fillAmount, 0.02f, 1e-6f);
  // One frame has already added 0.02, and ten more make 11 * 0.02 = 0.22.
  t.Frames(10);
  EXPECT_NEAR(speed->fillAmount, 0.22f, 1e-5f);
  // Twenty steps of 0.02 reach 0.4, so 60 frames are far more than the bar needs to stop.
  t.Frames(60);
  // The bar value is 0.4: growth stops within one step above it.
  EXPECT_GT(speed->fillAmount, DC::Car_SPEED[0]);
  EXPECT_LE(speed->fillAmount, DC::Car_SPEED[0] + 0.02f + 1e-5f);
  // Frame rate does not matter: the step is per frame.
  Click("NextVehicle");
  Click("PreviousVehicle");
  // Frames of 1/15 s still give 0.22 after the same eleven steps; growth by elapsed time would
  // give another value.
  for (int i = 0; i < 10; ++i) t.engine.Frame(1.0f / 15.0f);
  EXPECT_NEAR(speed->fillAmount, 0.22f, 1e-5f);
}

}  // namespace
}  // namespace skyramp::test
