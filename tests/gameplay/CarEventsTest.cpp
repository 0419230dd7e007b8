// The car event handler: finish and failure, which one wins, what is told
// to the HUD and when, and the track objects that decorate those events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelTestKit.hpp"
#include "gameplay/FinishParticalEnabler.hpp"
#include "gameplay/HurdleMover.hpp"
#include "gameplay/Player_1.hpp"
#include "gameplay/Trigger_Script.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshBuilder.hpp"

namespace skyramp {
namespace {

using testing::LevelWorld;

// Stands in for the HUD and writes down what it was told, and whether the
// car's engine was still running at that moment.
struct SpyHud : HUDMenuController {
  std::vector<std::string> told;
  // The fixture must set this before any event arrives, because calling an empty std::function
  // throws.
  std::function<bool()> engineRunning;
  void OnLevelComplete() override { told.push_back(engineRunning() ? "complete/engine on" : "complete/engine off"); }
  void OnLevelFailed() override { told.push_back(engineRunning() ? "failed/engine on" : "failed/engine off"); }
};

// The fixture replaces the HUD with the spy and adds one finish and one obstacle to a level world.
// The environment is a parameter so that a derived fixture can run the same props in free roam.
struct CarEvents : ::testing::Test {
  explicit CarEvents(int env = 1) : w(env) {
    Object& o = w.engine.activeScene()->CreateObject("SpyHud");
    // The spy sits on an inactive object and is reached through HUDMenuController::instance, which
    // is set by hand below.
    o.SetActive(false);
    spy = &o.AddComponent<SpyHud>();
    spy->engineRunning = [this] { return w.vc().engineRunning(); };
    HUDMenuController::instance = spy;
    finish = &w.Prop("FinishLine", "Finish");
    obstacle = &w.Prop("Obstacle", "gameover");
    // The obstacle needs a renderer of its own, since the tint is read back from its material and
    // ObstacleColour does not check for a missing one.
    obstacle->AddComponent<MeshRenderer>(Finish(MeshBuilder::Box({1, 1, 1})), Material{});
  }
  glm::vec4 ObstacleColour() const { return obstacle->GetComponent<MeshRenderer>()->material.color; }

  // The world is declared first, so it exists before the constructor body uses it. The pointers
  // below refer to objects inside it and own nothing.
  LevelWorld w;
  SpyHud* spy = nullptr;
  Object* finish = nullptr;
  Object* obstacle = nullptr;
};

TEST_F(CarEvents, TheFirstResultWinsAndTheHudIsToldOnce) {
  // The expected strings also fix the order of the steps. A finish stops the engine before the HUD
  // hears of it, while a crash tells the HUD first and stops the engine afterwards.
  struct Case {
    const char* what;
    std::vector<const char*> contacts;  // "finish" or "crash", in order
    std::vector<std::string> told;
    bool complete, failed;
  } const cases[] = {
      {"finish", {"finish"}, {"complete/engine off"}, true, false},
      {"crash", {"crash"}, {"failed/engine on"}, false, true},
      {"finish twice", {"finish", "finish"}, {"complete/engine off"}, true, false},
      {"crash twice", {"crash", "crash"}, {"failed/engine on"}, false, true},
      {"crash after the finish", {"finish", "crash"}, {"complete/engine off"}, true, false},
      {"finish after a crash", {"crash", "finish"}, {"failed/engine on"}, false, true},
  };
  for (const Case& c : cases) {
    GameMaster& gm = w.gm();
    // All cases share one world, so the result flags, the engine and the spy's notes are reset
    // each time. A flag left set would make the next case ignore its first contact.
    gm.isLevelComplete = gm.isFail = false;
    w.vc().StartEngine();
    spy->told.clear();
    for (const char* contact : c.contacts) {
      // The finish is a trigger volume and the obstacle is solid, so the two arrive through
      // different contact callbacks.
      if (std::string(contact) == "finish") {
        w.Trigger(*finish);
      } else {
        w.Collide(*obstacle);
      }
    }
    EXPECT_EQ(spy->told, c.told) << c.what;
    EXPECT_EQ(gm.isLevelComplete, c.complete) << c.what;
    EXPECT_EQ(gm.isFail, c.failed) << c.what;
    EXPECT_FALSE(w.vc().engineRunning()) << c.what << ": the engine stops either way";
  }
}

TEST_F(CarEvents, TheFinishSlowsTheGameAndACrashDoesNot) {
  w.Collide(*obstacle);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(playercontroller::isFinish);

  // The crash has already settled the result, and the finish would be ignored unless the flag is
  // cleared first.
  w.gm().isFail = false;
  w.Trigger(*finish);
  EXPECT_FLOAT_EQ(Time::timeScale(), playercontroller::kFinishTimeScale);
  EXPECT_TRUE(playercontroller::isFinish);
}

TEST_F(CarEvents, AnObstacleHitIsTintedRedEvenAfterTheFinish) {
  w.Trigger(*finish);
  // The level is already won, so the tint must not depend on whether the crash still counts.
  w.Collide(*obstacle);
  EXPECT_EQ(ObstacleColour(), glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(w.gm().isFail);
}

TEST_F(CarEvents, ACheckpointIsRemovedAndNothingElse) {
  Object& checkpoint = w.Prop("Checkpoint", "checkpoint");
  w.Collide(checkpoint);
  EXPECT_FALSE(checkpoint.activeSelf());
  EXPECT_FALSE(w.gm().isLevelComplete || w.gm().isFail);
  EXPECT_TRUE(spy->told.empty());
}

TEST_F(CarEvents, AGiftPaysOnceEndsTheSlowMotionAndGoes) {
  Object& gift = w.Prop("Gift", "Gift");
  const int32_t before = DataCentre::Coins;
  w.Collide(gift);
  w.Collide(gift);  // the car bounces on it: still one gift
  EXPECT_FLOAT_EQ(Time::timeScale(), playercontroller::kGiftTimeScale);
  // The message's 0.2 s against 0.67 s implies a time scale of about 0.3. This run therefore
  // covers only some 0.06 s of game time, and the next one takes the total to 1.2 s of real time,
  // well past the payout.
  w.Run(0.2);
  EXPECT_TRUE(gift.activeSelf()) << "the reward waits 0.2 s of game time, 0.67 s of real time";
  w.Run(1.0);
  EXPECT_EQ(DataCentre::Coins, before + playercontroller::kGiftCoins);
  EXPECT_FALSE(gift.activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Loading replaces the value in memory with the stored one, so the same total afterwards shows
  // that the gift was written out and not just added.
  DataCentre::Load();
  EXPECT_EQ(DataCentre::Coins, before + playercontroller::kGiftCoins) << "the gift is saved";
}

// Environment 3 is free roam, where the same contacts must have no result.
struct FreeRoamEvents : CarEvents {
  FreeRoamEvents() : CarEvents(3) {}
};

TEST_F(FreeRoamEvents, NothingEndsFreeRoam) {
  w.Collide(*obstacle);
  w.Trigger(*finish);
  EXPECT_EQ(ObstacleColour(), glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(spy->told.empty());
  EXPECT_TRUE(w.vc().engineRunning());
  // There is no GameMaster in this world, so the result flags cannot be asked for; the silent spy
  // and the running engine stand as evidence instead.
  EXPECT_EQ(w.Find<GameMaster>(), nullptr);
}

TEST(TrackObjects, DangerZonesTurnBlueOrTakeTheWarningLookAndBuzz) {
  LevelWorld w;
  Object& zone = w.Prop("Zone", "gameover");
  zone.AddComponent<MeshRenderer>(Finish(MeshBuilder::Box({1, 1, 1})), Material{});
  Object& complete = w.Prop("Complete", "gamecomplete");
  // The recorder may be null, so both the baseline and the later check are guarded.
  const int buzzes = Device::recorder() ? Device::recorder()->vibrations : 0;

  auto* marker = w.car().GetComponent<Trigger_Script>();
  auto* warner = w.car().GetComponent<Player_1>();
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(warner, nullptr);
  // The handlers are called directly, one at a time, so the look each one gives the zone can be
  // read before the other overwrites it.
  ComponentAccess::TriggerEnter(*warner, Contact{&zone, "gameover", true});
  EXPECT_EQ(zone.GetComponent<MeshRenderer>()->material.color, warner->new_mat->color);
  ComponentAccess::TriggerEnter(*marker, Contact{&zone, "gameover", true});
  EXPECT_EQ(zone.GetComponent<MeshRenderer>()->material.color, glm::vec4(0, 0, 1, 1));
  ComponentAccess::TriggerEnter(*marker, Contact{&complete, "gamecomplete", true});
  if (Device::recorder()) {
    // The baseline was taken before all three calls, so exactly one vibration is allowed among
    // them.
    EXPECT_EQ(Device::recorder()->vibrations, buzzes + 1);
  }
  EXPECT_FALSE(w.gm().isFail) << "a danger zone is no crash";
}

TEST(TrackObjects, AHurdleTurnsByItsSpeedEveryFrame) {
  LevelWorld w;
  Object& bar = w.Prop("Bar", "gameover");
  bar.AddComponent<HurdleMover>().speed = 2.0f;
  w.Frames(30);
  // For a turn about the vertical axis, atan2 of x and z gives the heading, zero along +z. Thirty
  // frames at 2 degrees make 60.
  const glm::vec3 f = bar.transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 60.0f, 0.5f) << "2 degrees a frame for 30 frames";
}

TEST(TrackObjects, TheFinishEffectEndsThreeSecondsAfterTheFinish) {
  LevelWorld w;
  Object& fx = w.Prop("Fx", "FinishParticals");
  Object& burst = fx.CreateChild("Burst");
  Object& controller = w.Prop("Controller", "Untagged");
  // The controller stays inactive until its effect and the finish flag are both set, so it finds
  // them in place when it is switched on.
  controller.SetActive(false);
  controller.AddComponent<FinishParticalEnabler>().finishParticals = &fx;
  playercontroller::isFinish = true;
  controller.SetActive(true);
  // The two runs bracket the limit: at 2.9 s the effect is still on, and at 3.1 s it must be off.
  w.Run(2.9);
  EXPECT_TRUE(controller.activeSelf());
  EXPECT_TRUE(burst.activeSelf());
  w.Run(0.2);
  EXPECT_FALSE(controller.activeSelf());
  EXPECT_FALSE(burst.activeSelf()) << "switching the controller off ends the effect";
}

TEST(TrackObjects, TheTrackCelebratesItsOwnFinish) {
  LevelWorld w;
  // The effect and the finish line are those of the loaded track, found by tag, so this checks the
  // track's own wiring and not props made by the test.
  Object* fx = w.engine.FindWithTag("FinishParticals");
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->child(0), nullptr);
  // The effect must start switched off, or its being active after the finish would prove nothing.
  EXPECT_FALSE(fx->child(0)->activeSelf());
  Object* line = w.engine.FindWithTag("Finish");
  ASSERT_NE(line, nullptr);
  w.Trigger(*line);
  w.Frames(2);
  EXPECT_TRUE(fx->child(0)->activeSelf());
  w.Run(3.5);
  EXPECT_FALSE(fx->child(0)->activeSelf());
}

}  // namespace
}  // namespace skyramp
