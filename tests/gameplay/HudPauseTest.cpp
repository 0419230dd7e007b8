// The driving HUD and the pause screen: what the HUD shows and applies, the
// pause freeze, Resume, Restart by environment, Home, and the desktop keys.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LevelTestKit.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {
namespace {

using DC = DataCentre;
using testing::kSwitch;
using testing::LevelWorld;

// Runs the driving HUD and the pause screen in a real level, through button clicks, keys and the
// gamepad. Pausing sets the global time scale to 0 at the press, while the menu switch goes on in
// real time, so a test runs kSwitch seconds before it looks at the new screen. Resume, Restart and
// Home set the scale back to 1; Resume keeps the level and its timers, while Restart loads the
// scene again and replaces its objects. Input is pressed for one frame and released for one, so
// that the next press counts as new.
void PressKey(LevelWorld& w, Key k) {
  w.engine.input().OnKey(k, true);
  w.Frames(1);
  w.engine.input().OnKey(k, false);
  w.Frames(1);
}

TEST(Hud, ShowsTheLevelNumberCountingFromOne) {
  struct Case {
    int env, level;
    const char* label;
  } const cases[] = {{1, 0, "1"}, {1, 109, "110"}, {2, 29, "30"}};
  for (const Case& c : cases) {
    LevelWorld w(c.env, c.level);
    EXPECT_EQ(w.hud().LevelNumberLabel->text, c.label) << "level index " << c.level;
  }
}

TEST(Hud, AllButTheLastJingleAreDrawn) {
  EXPECT_EQ(HUDMenuController::DrawJingle(0), -1);
  EXPECT_EQ(HUDMenuController::DrawJingle(1), 0);
  // With two clips only index 0 may come out; many draws make a stray 1 very likely to be caught.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(HUDMenuController::DrawJingle(2), 0);
  std::set<int> seen;
  // With three clips both 0 and 1 must turn up. If the two are equally likely, 200 draws miss one
  // of them with a chance of 2 in 2^200, so the test does not fail by bad luck.
  for (int i = 0; i < 200; ++i) seen.insert(HUDMenuController::DrawJingle(3));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST(Hud, TheSteeringModeIsAppliedAndItsButtonSavesTheChoice) {
  LevelWorld w(1, 0, 0, [] { DC::isControl_Arrow = true; });
  w.Run(1.0);
  HUDMenuController& hud = w.hud();
  EXPECT_EQ(OnScreenControls::controlType(), ControlType::Arrows);
  EXPECT_TRUE(hud.steeringbtn->gameObject().activeSelf()) << "the button that switches to the wheel";
  EXPECT_FALSE(hud.ArrowBtn->gameObject().activeSelf());

  w.Click("ControllButton_Method");
  EXPECT_EQ(OnScreenControls::controlType(), ControlType::SteeringWheel);
  EXPECT_FALSE(DC::isControl_Arrow);
  // Load reads the stored values back over those in memory, so the next check sees the save and
  // not just the assignment.
  DC::Load();
  EXPECT_FALSE(DC::isControl_Arrow) << "saved at once";
  w.Frames(1);
  EXPECT_TRUE(hud.ArrowBtn->gameObject().activeSelf()) << "now the way back to the arrows";
  EXPECT_FALSE(hud.steeringbtn->gameObject().activeSelf());
  EXPECT_TRUE(w.gm().CarControlsHUD->FindChild("SteeringWheel")->activeSelf());
  EXPECT_FALSE(w.gm().CarControlsHUD->FindChild("Arrows")->activeSelf());

  hud.ControllButton_Method(nullptr);
  EXPECT_EQ(OnScreenControls::controlType(), ControlType::SteeringWheel) << "no button, no change";
}

TEST(Hud, TheDrivingControlsAppearHalfASecondOfRealTimeInEvenWhenFrozen) {
  LevelWorld w;
  Time::SetTimeScale(0.0f);
  Object& controls = *w.gm().CarControlsHUD;
  // 0.4 s is short of the half second and 0.4 + 0.15 = 0.55 s is past it. At scale 0 no game time
  // passes, so a wait in game time would never show the controls.
  w.Run(0.4);
  EXPECT_FALSE(controls.activeSelf());
  w.Run(0.15);
  EXPECT_TRUE(controls.activeSelf());
}

TEST(Pause, FreezesTheLevelAndResumeGoesOnWhereItStopped) {
  LevelWorld w;
  w.Run(2.0);
  DC::Coins = 321;
  w.Click("Pause");
  EXPECT_EQ(LoadingScript::Loading_Index, 2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "frozen from the press on";
  // Read right after the press and before the switch, so that any counting while the pause screen
  // is still opening would fail the checks too.
  const float gmTimer = w.gm().timer, hudTimer = w.hud().timer;
  const std::string label = w.hud().TimeLabel->text;
  w.Run(kSwitch);
  auto& pause = *w.Find<PauseMenuController>();
  ASSERT_EQ(w.Top(), "PauseMenuController");
  ASSERT_TRUE(w.Shown(&pause));
  EXPECT_TRUE(AudioListener::IsPaused());
  EXPECT_FALSE(w.gm().CarControlsHUD->activeSelf());
  EXPECT_EQ(pause.TotalCoinsText->text, "321");
  w.Run(5.0);
  EXPECT_FLOAT_EQ(w.gm().timer, gmTimer);
  EXPECT_FLOAT_EQ(w.hud().timer, hudTimer);
  EXPECT_EQ(w.hud().TimeLabel->text, label);

  w.Click("Resume");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(LoadingScript::Loading_Index, 0);
  EXPECT_FALSE(AudioListener::IsPaused());
  EXPECT_TRUE(w.gm().CarControlsHUD->activeSelf());
  w.Run(kSwitch);
  EXPECT_EQ(w.Top(), "HUDMenuController");
  // The counter already runs during the switch back to the HUD, so the time spent in kSwitch is
  // part of the gain.
  EXPECT_GT(w.hud().timer, hudTimer + 2.5f) << "the counter goes on, it is not restarted";
}

TEST(Pause, RestartReloadsTheRightSceneInEveryEnvironment) {
  struct Case {
    // Environment 3 has build index 4, so a restart cannot simply use the environment number as
    // the scene index.
    int env, buildIndex;
  } const cases[] = {{1, 1}, {2, 2}, {3, 4}};
  for (const Case& c : cases) {
    LevelWorld w(c.env, 3);
    w.Run(1.0);
    w.Click("Pause");
    w.Run(kSwitch);
    ASSERT_EQ(w.Top(), "PauseMenuController") << "environment " << c.env;
    // A Ref turns false once its object is destroyed, which proves the reload; a raw pointer would
    // be left dangling.
    const Ref<HUDMenuController> before = &w.hud();
    w.Click("Restart");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    w.Run(2.5);
    EXPECT_EQ(w.engine.activeScene()->buildIndex(), c.buildIndex) << "environment " << c.env;
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_EQ(DC::CurrentLevel, 3);
    EXPECT_LT(w.hud().timer, 2.5f) << "a fresh run";
  }
}

TEST(Pause, HomeGoesToTheMainMenu) {
  LevelWorld w;
  w.Run(1.0);
  w.Click("Pause");
  w.Run(kSwitch);
  w.Click("Home");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(w.menus().SwitchMenuDelay, 4.0f);
  w.Run(0.5);
  EXPECT_EQ(w.engine.activeScene()->name(), "MainMenu");
}

TEST(PauseKeys, EscapeOrPPausesAndResumesAndRRestarts) {
  for (Key pauseKey : {Key::Escape, Key::P}) {
    LevelWorld w;
    w.Run(1.0);
    PressKey(w, pauseKey);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    w.Run(kSwitch);
    ASSERT_EQ(w.Top(), "PauseMenuController");
    PressKey(w, pauseKey);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the same key resumes";
    w.Run(kSwitch);
    ASSERT_EQ(w.Top(), "HUDMenuController");
    const float driven = w.gm().timer;
    // One reference serves both halves: it must survive R while driving and be gone after R on the
    // pause screen.
    const Ref<GameMaster> before = &w.gm();
    PressKey(w, Key::R);
    w.Run(2.5);
    // 2.5 s have passed since driven was read, so a level that simply went on has gained more than
    // 2 s; a restarted one would have begun again from zero.
    EXPECT_GT(w.gm().timer, driven + 2.0f) << "R does nothing while driving";
    EXPECT_TRUE(before) << "R does nothing while driving";
    PressKey(w, pauseKey);
    w.Run(kSwitch);
    PressKey(w, Key::R);
    w.Run(2.5);
    EXPECT_FALSE(before) << "R on the pause screen restarts";
    EXPECT_LT(w.gm().timer, 2.5f);
  }
}

TEST(PauseKeys, TheGamepadsStartButtonPausesAndResumes) {
  LevelWorld w;
  w.Run(1.0);
  Input& in = w.engine.input();
  in.SetPadConnected(true);
  auto press = [&](PadButton b) {
    in.OnPadButton(b, true);
    w.Frames(1);
    in.OnPadButton(b, false);
    w.Frames(1);
  };
  press(PadButton::Start);
  w.Run(kSwitch);
  ASSERT_EQ(w.Top(), "PauseMenuController");
  press(PadButton::Start);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  w.Run(kSwitch);
  EXPECT_EQ(w.Top(), "HUDMenuController");
}

}  // namespace
}  // namespace skyramp
