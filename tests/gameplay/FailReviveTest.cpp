// After a crash: the level-failed screen, Continue to the revive screen
// through the level-revive event, Cancel back, a paid revive that leaves a
// level that can still be finished, the time-up choice and the extra-time
// screen.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelTestKit.hpp"
#include "menus/GameManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/kits/local/LocalAds.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/Autopilot.hpp"

namespace skyramp {
namespace {

using DC = DataCentre;
using testing::kSwitch;
using testing::LevelWorld;

// Brings a level to a crash and follows what the player can do next: leave, restart, go back, or
// watch a rewarded video for a revive or more time. ToFailedScreen includes the crash, then comes
// ToReviveScreen and then WatchVideo, since each needs the screen that the step before left open.
// They share the level world, with its fail flag and time left, and the global time scale, which
// the revive and extra-time screens hold at 0 and a paid video sets back to 1. The last test uses
// the car's remembered poses without opening a screen.
struct Crash : ::testing::Test {
  LevelWorld w;
  Object* obstacle = nullptr;
  glm::vec3 crashedAt{0.0f};

  LevelFailController& failed() const { return *w.Find<LevelFailController>(); }
  RevivePanelScript& revive() const { return *w.Find<RevivePanelScript>(); }
  FreeTimeController& extra() const { return *w.Find<FreeTimeController>(); }

  // Drives a few seconds (the bot if the track has a route, else full gas),
  // then hits an obstacle where the car is.
  void DriveAndCrash(double seconds = 6.0) {
    w.Run(1.0);
    Autopilot* pilot = w.car().GetComponent<Autopilot>();
    // Without a route of at least two points the bot stays off and the gas is held instead, so the
    // fixture also works on tracks that have none.
    const bool bot = pilot && pilot->route.size() >= 2;
    if (bot) {
      pilot->SetEnabled(true);
    } else {
      OnScreenControls::Press(OnScreenControl::Gas);
    }
    w.Run(seconds);
    // Bot and gas are both let go before the hit, so no input is still held while the screens open
    // or after a revive.
    if (bot) pilot->SetEnabled(false);
    OnScreenControls::ClearAll();
    obstacle = &w.Prop("Wall", "gameover");
    // Taken before the collision is reported, so that the distance measured after a revive starts
    // at the place of the hit.
    crashedAt = w.car().transform().position();
    w.Collide(*obstacle);
  }
  void ToFailedScreen() {
    DriveAndCrash();
    w.Run(0.3 + kSwitch);
    // A fatal assertion in a helper returns from the helper only; the calling test goes on, so one
    // failure here can be followed by others.
    ASSERT_EQ(w.Top(), "LevelFailController");
    ASSERT_TRUE(w.Shown(&failed()));
  }
  void ToReviveScreen() {
    w.Click("Continue");
    w.Run(0.3 + kSwitch);
    ASSERT_EQ(w.Top(), "RevivePanelScript");
    ASSERT_TRUE(w.Shown(&revive()));
  }
  // A rewarded video that the player watches to the end (or closes early).
  void WatchVideo(const std::string& button, bool toTheEnd = true) {
    w.Click(button);
    w.Frames(2);
    ASSERT_TRUE(toTheEnd ? LocalAds::Finish() : LocalAds::Skip()) << "a rewarded video is on screen";
    w.Frames(1);
  }
};

TEST_F(Crash, TheFailedScreenFollowsOverTheHudAndChangesNothing) {
  DC::Coins = 900;
  DC::TotalStars = 4;
  DriveAndCrash();
  EXPECT_TRUE(w.gm().isFail);
  EXPECT_FALSE(w.vc().engineRunning());
  EXPECT_EQ(LoadingScript::Loading_Index, 3);
  w.Run(0.25);
  // 0.25 s is still short of the 0.3 s wait; the next run brings the total to 0.35 s plus the time
  // for the menu switch.
  EXPECT_EQ(w.Top(), "HUDMenuController") << "the switch waits 0.3 s of game time";
  w.Run(0.1 + kSwitch);
  EXPECT_EQ(w.Top(), "LevelFailController");
  EXPECT_TRUE(w.Shown(&w.hud())) << "an overlay: the HUD stays live to hear the level-revive event";
  EXPECT_FALSE(w.gm().CarControlsHUD->activeSelf());
  EXPECT_EQ(failed().TotalCoinsText->text, "900");
  EXPECT_EQ(failed().TotalStarsText->text, "4");
  // Slot 1 is the level after the one played. A crash leaves it locked at 0, while finishing sets
  // it to 1.
  EXPECT_EQ(DC::LevelsMode_01[1], 0);
}

// Continue, a watched video, and the car is back on the track behind the
// crash, upright and at rest, with a running engine; the level still ends.
TEST_F(Crash, APaidReviveLeavesALevelThatCanStillBeFinished) {
  ToFailedScreen();
  ToReviveScreen();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(revive().busdown_btn->activeSelf()) << "time is left, so the crash revive is offered";
  EXPECT_FALSE(revive().timeUp_btn->activeSelf());

  WatchVideo("watchvideo_busDown");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(w.gm().isFail);
  EXPECT_TRUE(w.vc().engineRunning());
  const Transform& car = w.car().transform();
  EXPECT_GT(car.up().y, 0.99f) << "upright";
  // At rest: only the frame's fall onto the wheels since it was put back.
  const Rigidbody& body = *w.car().GetComponent<Rigidbody>();
  EXPECT_LT(glm::length(glm::vec2(body.velocity().x, body.velocity().z)), 0.01f) << "at rest";
  EXPECT_LT(std::abs(body.velocity().y), 0.3f);
  EXPECT_LT(glm::length(body.angularVelocity()), 0.01f);
  EXPECT_GE(glm::distance(car.position(), crashedAt), playercontroller::kReviveBackoff - 1.0f)
      << "put back behind the crash";

  w.Run(kSwitch);
  EXPECT_EQ(w.Top(), "HUDMenuController");
  EXPECT_TRUE(w.gm().CarControlsHUD->activeSelf());
  EXPECT_GE(w.vc().wheelsOnGround(), 3) << "it settled on the road";
  EXPECT_GT(car.up().y, 0.95f);

  w.Trigger(w.Prop("FinishLine", "Finish"));
  EXPECT_TRUE(w.gm().isLevelComplete);
  // The finish slows the game to a fifth, so the 0.36 s of game time before the switch takes 1.8 s
  // of real time.
  w.Run(1.8 + kSwitch);
  EXPECT_EQ(w.Top(), "LevelCompleteController");
  EXPECT_EQ(DC::LevelsMode_01[1], 1);
}

TEST_F(Crash, CancelGoesBackToTheFailedScreenAndContinueWorksAgain) {
  ToFailedScreen();
  ToReviveScreen();
  w.Click("CancelBtn");
  // Cancel has to let time run again at once: the way back waits 0.3 s of game time, which would
  // never pass at scale 0.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(w.Shown(&revive()));
  w.Run(0.25);
  EXPECT_EQ(w.Top(), "RevivePanelScript") << "0.3 s of game time first";
  w.Run(0.1 + kSwitch);
  EXPECT_EQ(w.Top(), "LevelFailController");
  EXPECT_TRUE(w.Shown(&failed()));
  EXPECT_TRUE(w.gm().isFail);
  ToReviveScreen();
}

TEST_F(Crash, AVideoClosedEarlyPaysNothingAndTheScreenWaits) {
  ToFailedScreen();
  ToReviveScreen();
  WatchVideo("watchvideo_busDown", /*toTheEnd=*/false);
  // The extra second gives a wrongly paid reward time to show up before the checks.
  w.Run(1.0);
  EXPECT_EQ(w.Top(), "RevivePanelScript");
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(w.gm().isFail);
  WatchVideo("watchvideo_busDown");
  EXPECT_FALSE(w.gm().isFail) << "pressing again and watching it through revives";
}

TEST_F(Crash, WithNoTimeLeftTheRevivePanelSellsTimeAtHalfTheAllowance) {
  w.gm().totalGameTime = 90.0f;
  // Set before the panel opens, because the time left decides its offer: with 0 left it shows the
  // time-up button and hides the crash revive. Half of the 90 s allowance is the 45 s expected
  // below.
  w.gm().currentGameTime = 0.0f;
  ToFailedScreen();
  ToReviveScreen();
  EXPECT_TRUE(revive().timeUp_btn->activeSelf());
  EXPECT_FALSE(revive().busdown_btn->activeSelf());
  WatchVideo("watchvideo_TimeUp");
  EXPECT_FLOAT_EQ(w.gm().currentGameTime, 45.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  w.Run(kSwitch);
  EXPECT_EQ(w.Top(), "HUDMenuController");
}

TEST_F(Crash, TheFailedScreensButtonsLeaveTheLevel) {
  ToFailedScreen();
  w.Click("Home");
  EXPECT_FLOAT_EQ(w.menus().SwitchMenuDelay, 4.0f);
  w.Run(0.5);
  EXPECT_EQ(w.engine.activeScene()->name(), "MainMenu");
}

TEST(FailedScreen, RestartReloadsTheEnvironmentsLevelScene) {
  // Environments 1 and 2 have scenes whose build index equals the environment number, so env
  // serves as the expected index. That does not hold for environment 3, which loads index 4.
  for (int env : {1, 2}) {
    LevelWorld w(env, 0);
    w.Run(1.0);
    w.Collide(w.Prop("Wall", "gameover"));
    w.Run(0.3 + kSwitch);
    ASSERT_EQ(w.Top(), "LevelFailController") << "environment " << env;
    w.Click("Restart");
    w.Run(2.5);
    EXPECT_EQ(w.engine.activeScene()->buildIndex(), env) << "environment " << env;
    EXPECT_FALSE(w.gm().isFail) << "a fresh level";
  }
}

TEST(ExtraTime, TheWatchForTimeEventOpensItFrozenAndSkipLeadsToTheFailedScreen) {
  LevelWorld w;
  w.Run(1.0);
  DC::Coins = 4321;
  GameManager::Instance()->WatchAdForTime();
  w.Run(kSwitch);
  auto& extra = *w.Find<FreeTimeController>();
  ASSERT_EQ(w.Top(), "FreeTimeController");
  ASSERT_TRUE(w.Shown(&extra));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  // Frames still run at time scale 0, so the coin text can be filled in while the game is frozen.
  w.Frames(1);
  EXPECT_EQ(extra.totalcoinsText->text, "4321");

  w.Click("SkipButton");
  // No time is left after Skip, and this is why the revive screen reached at the end of the test
  // offers time.
  EXPECT_FLOAT_EQ(w.gm().currentGameTime, 0.0f);
  w.Run(kSwitch);
  EXPECT_EQ(w.Top(), "LevelFailController");
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the failed screen stays frozen until the player acts";

  // Continue from here: the revive screen now offers time, not a crash revive.
  w.Click("Continue");
  w.Run(0.3 + kSwitch);
  ASSERT_EQ(w.Top(), "RevivePanelScript");
  EXPECT_TRUE(w.Find<RevivePanelScript>()->timeUp_btn->activeSelf());
}

TEST(ExtraTime, AWatchedVideoGoesBackToTheHudWithMoreTime) {
  LevelWorld w;
  w.Run(1.0);
  // Starting from 0 makes the payment easy to read: one reward gives half the allowance, and a
  // second one added on top would give all of it.
  w.gm().currentGameTime = 0.0f;
  GameManager::Instance()->WatchAdForTime();
  w.Run(kSwitch);
  ASSERT_EQ(w.Top(), "FreeTimeController");
  w.Click("RequestExtraTime");
  w.Frames(2);
  ASSERT_TRUE(LocalAds::Finish(2)) << "reported twice, paid once";
  w.Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(w.gm().currentGameTime, w.gm().totalGameTime * 0.5f);
  w.Run(kSwitch);
  EXPECT_EQ(w.Top(), "HUDMenuController");
}

// Where a revive puts the car: the last safe place far enough behind the
// crash, else the oldest one kept, else the start.
TEST(RevivePlace, TheLastSafePoseFarEnoughBehindTheCrash) {
  LevelWorld w;
  playercontroller& car = w.handler();
  const glm::vec3 spawn = w.gm().SpawnPoint->transform().position();
  // The pose history is still empty here, so the fallback is the spawn point.
  EXPECT_EQ(car.RevivePose({0, 0, 100}).position, spawn) << "never stood safely: the start";
  auto remember = [&](int from, int to) {
    // Upright poses one unit apart along z, stored oldest first; the quaternion's first argument
    // is w, so this is no rotation.
    for (int z = from; z <= to; ++z) car.RememberPose({{0.0f, 1.0f, static_cast<float>(z)}, glm::quat(1, 0, 0, 0)});
  };
  remember(0, 5);
  EXPECT_FLOAT_EQ(car.RevivePose({0, 1, 6}).position.z, 0.0f) << "all too close: the oldest kept";
  remember(6, 20);
  // The chosen pose is the newest one at least 8 units back: 20 - 8 = 12, and 23 - 8 = 15 below.
  // The crash at 6 above had no pose that far behind it, so it got the oldest, at 0.
  EXPECT_FLOAT_EQ(car.RevivePose({0, 1, 20}).position.z, 12.0f);
  EXPECT_FLOAT_EQ(car.RevivePose({0, 1, 23}).position.z, 15.0f);
}

}  // namespace
}  // namespace skyramp
