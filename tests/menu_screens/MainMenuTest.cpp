// The main menu and its settings panel.
#include <gtest/gtest.h>

#include <memory>

#include "garage/MenuSceneFixture.hpp"
#include "menus/BGMUSICScript.hpp"
#include "menus/MainMenuController.hpp"
#include "menus/SettingsMenuController.hpp"

namespace skyramp::test {
namespace {

using DC = DataCentre;

// Adds recorded game services and a pointer to the open main menu. The settings tests build on it
// too.
class MainMenu : public MenuScene {
 protected:
  // The services are installed before the scene loads, so the menu finds them from its first
  // frame. If the menu does not appear, the assertion fails the set-up and the test body does not
  // run.
  void SetUp() override {
    services = std::make_shared<RecordingServices>();
    Kits::Install(std::shared_ptr<GameServicesKit>(services));
    LoadMenu();
    menu = WaitScreen<MainMenuController>();
    ASSERT_NE(menu, nullptr);
  }
  // Loading the scene again builds a new menu, so the pointer has to be fetched anew; one kept
  // from before must not be used.
  void Reopen() {
    ReloadMenu();
    menu = WaitScreen<MainMenuController>();
  }
  std::shared_ptr<RecordingServices> services;
  MainMenuController* menu = nullptr;
};

// Opening the menu loads the saved state, so the unsaved 999999 is replaced by 1234 in the state
// as well as in the text.
TEST_F(MainMenu, OpeningShowsTheStoredTotalsNotUnsavedChanges) {
  DC::Coins = 1234;
  DC::Score = 56;
  DC::TotalStars = 7;
  DC::Save();
  DC::Coins = 999999;  // changed without a save
  Reopen();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(DC::Coins, 1234);
  EXPECT_EQ(menu->TotalCashText->text, "1234");
  EXPECT_EQ(menu->TotalScoreText->text, "56");
  EXPECT_EQ(menu->TotalStarText->text, "7");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ASSERT_NE(Device::recorder(), nullptr);
  EXPECT_TRUE(Device::recorder()->keepScreenOn);
}

// The second of running time leaves room for a delayed screen switch or quit to show itself.
TEST_F(MainMenu, TheBackKeyDoesNothingHere) {
  t.engine.input().OnKey(Key::Escape, true);
  t.Frames(1);
  t.engine.input().OnKey(Key::Escape, false);
  t.RunFor(1.0);
  EXPECT_EQ(Top<MainMenuController>(), menu);
  EXPECT_TRUE(menu->isActiveAndEnabled());
  EXPECT_FALSE(Device::recorder()->quitRequested);
}

// Asking to quit only opens the pop-up. No closes it without a quit request, and Yes makes the
// request, which the device recorder notes instead of ending the test.
TEST_F(MainMenu, TheGameQuitsOnlyThroughTheExitPopupsYes) {
  ASSERT_TRUE(Click("QuitGameButton"));
  EXPECT_TRUE(menu->ExitPopUp->activeSelf());
  EXPECT_FALSE(CanClick("StartBtn_Click")) << "the pop-up covers the menu";
  ASSERT_TRUE(Click("NoButton"));
  EXPECT_FALSE(menu->ExitPopUp->activeSelf());
  EXPECT_FALSE(Device::recorder()->quitRequested);
  Click("QuitGameButton");
  ASSERT_TRUE(Click("YesButton"));
  EXPECT_TRUE(Device::recorder()->quitRequested);
}

// Both flags are set to true before each press, so a false afterwards comes from the button. The
// start button runs after environment 3, so its EnvID of 1 cannot be left over from the pass
// before.
TEST_F(MainMenu, ButtonsSetTheEnvironmentAndTheWayIntoTheGarage) {
  struct Case {
    const char* op;
    int env;
  };
  for (const Case c : {Case{"Environment01", 1}, Case{"Environment03", 3}, Case{"StartBtn_Click", 1}}) {
    SCOPED_TRACE(c.op);
    DC::backButtonDisable = true;
    DC::garage_btn = true;
    ASSERT_TRUE(Click(c.op));
    EXPECT_EQ(DC::EnvID, c.env);
    if (std::string(c.op) == "StartBtn_Click")
      EXPECT_FALSE(DC::garage_btn);
    else
      EXPECT_FALSE(DC::backButtonDisable);
    // A press leads away from the main menu, so it is loaded again for the next button.
    Reopen();
  }
  ASSERT_TRUE(Click("Garage_btnClik"));
  EXPECT_TRUE(DC::garage_btn);
}

// The test opens environment 2 by its flag and does not collect stars. Ids count from 1 and the
// flags from 0, so id 2 is UnlockEnvironment[1]. The frame after the change lets the menu take the
// lock badge away.
TEST_F(MainMenu, EnvironmentTwoIsLockedOnTheMenuUntilFiftyStars) {
  t.Frames(1);
  EXPECT_FALSE(CanClick("Environment02")) << "its lock badge covers it";
  DC::UnlockEnvironment[1] = true;
  t.Frames(1);
  EXPECT_TRUE(CanClick("Environment02"));
  ASSERT_TRUE(Click("Environment02"));
  EXPECT_EQ(DC::EnvID, 2);
}

TEST_F(MainMenu, ServicesAndLinksOpenFromTheMenu) {
  ASSERT_TRUE(Click("ShowLeaderboard"));
  ASSERT_TRUE(Click("ShowAhievements"));
  EXPECT_EQ(services->leaderboardScreens, 1);
  EXPECT_EQ(services->achievementScreens, 1);
  ASSERT_TRUE(Click("More"));
  ASSERT_TRUE(Click("Click2"));  // a promotion icon (the release date has passed)
  const auto& opened = Device::recorder()->openedUrls;
  // The size is asserted first because the next lines index the list; its order is the order of
  // the presses.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], GameConfig::Active().developerPageLink);
  EXPECT_EQ(opened[1], GameConfig::Active().promotionLinks[1]);
}

// The configuration changes after the menu has loaded, so the link has to be read at the press. A
// link remembered from loading would be opened and fail the check.
TEST_F(MainMenu, AnUnsafeConfiguredLinkIsNotOpened) {
  GameConfig c;
  c.developerPageLink = "javascript:alert(1)";
  GameConfig::SetActive(c);
  Click("More");
  EXPECT_TRUE(Device::recorder()->openedUrls.empty());
}

// OpenSettings returns the controller whether or not the panel opened, because Find also returns
// inactive objects.
class Settings : public MainMenu {
 protected:
  SettingsMenuController* OpenSettings() {
    Click("Setting_BtnClick");
    return Find<SettingsMenuController>();
  }
  // A path that does not exist also counts as not shown, so a misspelt name would pass a check for
  // a hidden button.
  bool ShownSetting(const char* name) { return Shown(std::string("MenuCanvas/MainMenu/SettingsPanel/Card/") + name); }
};

// The visible button names what a press will do: MusicOFF shows while music is on. The volume goes
// from 0.3 to 0 and then to 0.6, since switching off does not remember the earlier value.
TEST_F(Settings, MusicOffAndOnAgainIsBackAtTheUsualVolume) {
  DC::MUSIC = 0.3f;
  SettingsMenuController* s = OpenSettings();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(ShownSetting("MusicOFF"));
  EXPECT_FALSE(ShownSetting("MusicON"));
  ASSERT_TRUE(Click("MusicOFF_Method"));
  EXPECT_FALSE(DC::isMusic);
  EXPECT_EQ(DC::MUSIC, 0.0f);
  Click("CloseSettings");
  Restart();
  EXPECT_EQ(DC::MUSIC, 0.0f) << "saved at once";
  OpenSettings();
  EXPECT_TRUE(ShownSetting("MusicON")) << "reopened with music off: the music-on button";
  ASSERT_TRUE(Click("MusicON_Method"));
  EXPECT_EQ(DC::MUSIC, 0.6f) << "not the earlier 0.3";
  ASSERT_TRUE(Click("SoundOOF_Method"));
  EXPECT_EQ(DC::SOUND, 0.0f);
  ASSERT_TRUE(Click("SoundON_Method"));
  EXPECT_EQ(DC::SOUND, 0.6f);
}

// The last press before the restart picks steering, so the false read back must come from the
// save.
TEST_F(Settings, SteeringChoiceIsStored) {
  OpenSettings();
  ASSERT_TRUE(Click("Steering_Method"));
  EXPECT_FALSE(DC::isControl_Arrow);
  ASSERT_TRUE(Click("ControllButton_Method"));
  EXPECT_TRUE(DC::isControl_Arrow);
  Click("Steering_Method");
  Restart();
  EXPECT_FALSE(DC::isControl_Arrow);
}

// Choices 0, 1 and 2 apply platform levels 1, 3 and 5. Other numbers are stored but leave the
// level alone.
TEST_F(Settings, QualityChoicesMapToPlatformLevels) {
  struct Case {
    int choice;
    int platform;  // -1: nothing applied
    const char* button;
  };
  const Case cases[] = {{0, 1, "QBormal"}, {1, 3, "Qhigh"}, {2, 5, "QLow"}, {3, -1, nullptr}, {-1, -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    EXPECT_EQ(PlatformQualityFor(c.choice), c.platform);
    // No choice maps to level 0, so finding 0 afterwards proves that nothing was applied.
    QualitySettings::SetQualityLevel(0);
    SettingsMenuController* s = Find<SettingsMenuController>();
    ASSERT_NE(s, nullptr);
    // Called directly because choices 3 and -1 have no button to press.
    s->QualitySetter_Method(c.choice);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.platform < 0 ? 0 : c.platform);
    EXPECT_EQ(DC::Quality_Level, c.choice) << "stored whatever it is";
    if (c.button) {
      OpenSettings();
      for (const char* b : {"QBormal", "Qhigh", "QLow"}) EXPECT_EQ(ShownSetting(b), std::string(b) == c.button) << b;
      Click("CloseSettings");
    }
  }
}

// The argument is the choice a press sets, not the current one, so the walk is 1, 2, 0, 1. Click
// needs exactly one visible button with that argument, so each press also checks that the right
// button is on show.
TEST_F(Settings, TheShownQualityButtonMovesToTheNextChoice) {
  DC::Quality_Level = 1;
  OpenSettings();
  ASSERT_TRUE(Click("QualitySetter_Method", "2"));
  EXPECT_EQ(DC::Quality_Level, 2);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  ASSERT_TRUE(Click("QualitySetter_Method", "0"));
  ASSERT_TRUE(Click("QualitySetter_Method", "1"));
  EXPECT_EQ(DC::Quality_Level, 1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
}

}  // namespace
}  // namespace skyramp::test
