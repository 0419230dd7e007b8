// The main-menu scene as a whole: every screen is reachable by its buttons,
// every switch they ask for is legal, and the way into a level works.
#include <gtest/gtest.h>

#include "garage/EvirementSelection.hpp"
#include "garage/MenuSceneFixture.hpp"
#include "garage/VehicalSelectionController.hpp"
#include "rewards/DailyRewardController.hpp"

namespace skyramp::test {
namespace {

using DC = DataCentre;

// Tests here follow whole paths through the menu. Each WaitScreen must succeed before the next
// press, because a press only reaches buttons that are on screen.
class MenuFlow : public MenuScene {
 protected:
  void SetUp() override {
    LoadMenu();
    ASSERT_NE(WaitScreen<MainMenuController>(), nullptr);
  }
  std::string SceneName() { return t.engine.activeScene()->name(); }
};

// Level index 2 is opened in the first environment's table and saved, so that it survives a screen
// loading the stored state. The path goes back once from the garage to the levels before it plays,
// which checks that the level can be chosen again.
TEST_F(MenuFlow, MainMenuToEnvironmentToLevelToGarageToPlay) {
  DC::LevelsMode_01[2] = 1;
  DC::Save();
  ASSERT_TRUE(Click("StartBtn_Click"));
  ASSERT_NE(WaitScreen<EvirementSelection>(), nullptr);
  ASSERT_TRUE(Click("Environment01"));
  ASSERT_NE(WaitScreen<LevelSelectionController>(), nullptr);
  ASSERT_TRUE(Click("LoadLevel", "2"));
  ASSERT_NE(WaitScreen<VehicalSelectionController>(), nullptr);
  // Back walks the chain: garage, levels, environments, main menu.
  ASSERT_TRUE(Click("Back_BtnFromGrage"));
  ASSERT_NE(WaitScreen<LevelSelectionController>(), nullptr);
  ASSERT_TRUE(Click("LoadLevel", "2"));
  ASSERT_NE(WaitScreen<VehicalSelectionController>(), nullptr);
  ASSERT_TRUE(Click("PlayButtonFunction"));
  // The play button starts a scene load, which needs some frames before the active scene changes.
  t.Frames(5);
  EXPECT_EQ(SceneName(), "GamePlay01");
  EXPECT_EQ(DC::CurrentLevel, 2);
  EXPECT_EQ(DC::EnvID, 1);
}

// Environment 2 passes through level selection and ends in GamePlay02. Environment 3 skips the
// levels, goes straight to the garage and ends in FreeRoam.
TEST_F(MenuFlow, EnvironmentTwoAndFreeRoamFromTheMainMenuGoThroughTheGarage) {
  DC::UnlockEnvironment[1] = true;
  DC::Save();
  // Gives the menu a frame to uncover the button after the flag changed.
  t.Frames(1);
  ASSERT_TRUE(Click("Environment02"));
  ASSERT_NE(WaitScreen<LevelSelectionController>(), nullptr);
  ASSERT_TRUE(Click("LoadLevel", "0"));
  ASSERT_NE(WaitScreen<VehicalSelectionController>(), nullptr);
  ASSERT_TRUE(Click("PlayButtonFunction"));
  t.Frames(5);
  EXPECT_EQ(SceneName(), "GamePlay02");

  ReloadMenu();
  ASSERT_NE(WaitScreen<MainMenuController>(), nullptr);
  ASSERT_TRUE(Click("Environment03"));
  ASSERT_NE(WaitScreen<VehicalSelectionController>(), nullptr);
  ASSERT_TRUE(Click("PlayButtonFunction"));
  t.Frames(5);
  EXPECT_EQ(SceneName(), "FreeRoam");
}

// Each press goes back one screen: levels, environments, main menu. The last check makes sure the
// environment screen was really closed and not just covered.
TEST_F(MenuFlow, BackFromTheScreensWalksHome) {
  Click("StartBtn_Click");
  ASSERT_NE(WaitScreen<EvirementSelection>(), nullptr);
  Click("Environment01");
  ASSERT_NE(WaitScreen<LevelSelectionController>(), nullptr);
  Click("SwitchPreviousMenu");
  ASSERT_NE(WaitScreen<EvirementSelection>(), nullptr);
  Click("SwitchPreviousMenu");
  ASSERT_NE(WaitScreen<MainMenuController>(), nullptr);
  EXPECT_FALSE(Find<EvirementSelection>()->isActiveAndEnabled());
}

// The daily reward is stacked on the menu, which stays active underneath, whereas the environment
// screen replaces it.
TEST_F(MenuFlow, TheDailyRewardOpensOverTheMenuAndCloses) {
  ASSERT_TRUE(Click("Btn_ClickSound"));
  ASSERT_NE(WaitScreen<DailyRewardController>(), nullptr);
  EXPECT_TRUE(Find<MainMenuController>()->isActiveAndEnabled());
  ASSERT_TRUE(Click("SwitchPreviousMenu"));
  ASSERT_NE(WaitScreen<MainMenuController>(), nullptr);
  t.RunFor(0.5);  // the loading screen of the switch back
  EXPECT_FALSE(Find<DailyRewardController>()->isActiveAndEnabled());
  EXPECT_TRUE(CanClick("StartBtn_Click"));
}

// The same offer is reached in two ways: by the menu's own button, and by an upgrade that a new
// game cannot pay for.
TEST_F(MenuFlow, TheFreeCoinPanelOpensFromTheMenuAndFromAShortGarage) {
  ASSERT_TRUE(Click("freecoins_BtnClick"));
  EXPECT_TRUE(CanClick("WatchAdFor2000"));
  EXPECT_FALSE(CanClick("StartBtn_Click")) << "the panel covers the menu";
  ASSERT_TRUE(Click("CloseFreeCoins"));
  ASSERT_TRUE(Click("Garage_btnClik"));
  ASSERT_NE(WaitScreen<VehicalSelectionController>(), nullptr);
  ASSERT_TRUE(Click("Speed_Upgrade"));  // no coins
  EXPECT_TRUE(CanClick("WatchAdFor50000"));
}

// The totals are saved before the reload because the menu shows stored values. The walk then
// visits four screens and reads the header of each.
TEST_F(MenuFlow, EveryScreenShowsTheTotals) {
  DC::Coins = 4321;
  DC::Score = 99;
  DC::TotalStars = 12;
  DC::Save();
  ReloadMenu();
  ASSERT_NE(WaitScreen<MainMenuController>(), nullptr);
  // Builds paths such as MenuCanvas/Garage/Header/Coins/Value. A missing object ends only this
  // call, so the remaining screens are still checked.
  auto headerShows = [&](const std::string& screen) {
    const std::string base = "MenuCanvas/" + screen + "/Header/";
    for (const auto& [chip, want] : {std::pair<const char*, const char*>{"Coins", "4321"}, {"Score", "99"}, {"Stars", "12"}}) {
      Object* o = t.engine.Find(base + chip + "/Value");
      ASSERT_NE(o, nullptr) << base << chip;
      EXPECT_EQ(o->GetComponent<Text>()->text, want) << screen << " " << chip;
    }
  };
  headerShows("MainMenu");
  Click("StartBtn_Click");
  WaitScreen<EvirementSelection>();
  t.Frames(1);
  headerShows("EnvironmentSelection");
  Click("Environment01");
  WaitScreen<LevelSelectionController>();
  t.Frames(1);
  headerShows("LevelSelection");
  Click("LoadLevel", "0");
  WaitScreen<VehicalSelectionController>();
  t.Frames(1);
  headerShows("Garage");
}

}  // namespace
}  // namespace skyramp::test
