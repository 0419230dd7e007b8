// The nitro button: the values it gives the car, the gauge that drains while
// it is held in a level (and never in free roam), and the tutorial step.
#include <gtest/gtest.h>

#include "LevelTestKit.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Image.hpp"

namespace skyramp {
namespace {

using DC = DataCentre;
using testing::LevelWorld;

// Each test builds a fresh level world, gives the driving controls a second to appear, works the
// Nitro control through OnScreenControls and reads the outcome from the car, the booster's gauge
// or DataCentre. Hold only records the press, so the caller must run a frame before checking;
// LetGo runs one itself. The controls are process-wide, but LevelWorld clears them when it is
// built and when it is destroyed, so a test may end with the button still down.
struct Nitro {
  LevelWorld w;
  Booster& booster;
  explicit Nitro(int env = 1, int car = 0, const std::function<void()>& setUp = {})
      : w(env, 0, car, setUp), booster(Ready(w)) {}
  static Booster& Ready(LevelWorld& world) {
    world.Run(1.0);  // the driving controls are shown
    return *world.Find<Booster>();
  }
  float Gauge() const { return booster.fillNos->fillAmount; }
  void Hold() { OnScreenControls::Press(OnScreenControl::Nitro); }
  void LetGo() {
    OnScreenControls::Release(OnScreenControl::Nitro);
    w.Frames(1);
  }
};

TEST(NitroButton, PressGivesTheNitroTopSpeedAndReleaseTheCarsOwnValues) {
  for (int car : {0, 5}) {
    Nitro n(1, car);
    const auto c = static_cast<std::size_t>(car);
    n.Hold();
    n.w.Frames(1);
    EXPECT_FLOAT_EQ(n.w.vc().maxSpeed, static_cast<float>(DC::Car_NITRO_ORIGNAL[c])) << "car " << car;
    EXPECT_FLOAT_EQ(n.w.vc().engineTorque, Booster::kBoostTorque) << "car " << car;
    EXPECT_TRUE(n.booster.fillBg->activeSelf());
    n.LetGo();
    EXPECT_FLOAT_EQ(n.w.vc().maxSpeed, static_cast<float>(DC::Car_SPEED_ORIGNAL[c])) << "car " << car;
    EXPECT_FLOAT_EQ(n.w.vc().engineTorque, static_cast<float>(DC::Car_ACCEL_ORIGNAL[c])) << "car " << car;
    EXPECT_TRUE(n.booster.fillBg->activeSelf()) << "the gauge stays in view at the fill reached";
    EXPECT_FALSE(OnScreenControls::pressed(OnScreenControl::Nitro));
  }
  // Car 0 with its first values, as the garage starts it.
  EXPECT_EQ(DC::Car_NITRO_ORIGNAL[0], 180);
  EXPECT_EQ(DC::Car_SPEED_ORIGNAL[0], 100);
  EXPECT_EQ(DC::Car_ACCEL_ORIGNAL[0], 20000);
}

TEST(NitroButton, TheGaugeDrainsWhileHeldAndTheButtonGoesWhenItIsEmpty) {
  Nitro n;
  ASSERT_FLOAT_EQ(n.Gauge(), 1.0f);
  // The expected values fit a steady drain of 0.17 a second: 3 s take 0.51 and leave 0.49, then 2
  // s take 0.34 and leave 0.15.
  struct Step {
    double hold;
    float left;
  } const steps[] = {{3.0, 0.49f}, {2.0, 0.15f}};
  for (const Step& s : steps) {
    n.Hold();
    n.w.Run(s.hold);
    EXPECT_NEAR(n.Gauge(), s.left, 0.01f) << "after holding " << s.hold << " s more";
    n.LetGo();
  }
  n.w.Run(2.0);
  EXPECT_NEAR(n.Gauge(), 0.15f, 0.01f) << "nothing refills it";

  n.Hold();
  // At 0.17 a second the remaining 0.15 lasts about 0.88 s, so 0.85 s stops just short of empty
  // and 0.1 s more passes it.
  n.w.Run(0.85);
  EXPECT_TRUE(n.booster.gameObject().activeSelf());
  n.w.Run(0.1);
  EXPECT_LE(n.Gauge(), 0.0f);
  EXPECT_FALSE(n.booster.gameObject().activeSelf()) << "spent: the button is gone for this level";
  EXPECT_FALSE(n.booster.fillBg->activeSelf());
  // The control is still held here: running empty must itself give the car its own values back,
  // without a release.
  EXPECT_FLOAT_EQ(n.w.vc().maxSpeed, static_cast<float>(DC::Car_SPEED_ORIGNAL[0]));
  EXPECT_FLOAT_EQ(n.w.vc().engineTorque, static_cast<float>(DC::Car_ACCEL_ORIGNAL[0]));
}

TEST(NitroButton, AFrozenGameDoesNotDrainTheGauge) {
  Nitro n;
  n.Hold();
  Time::SetTimeScale(0.0f);
  // Run counts real time, so these frames still pass and the loop ends although game time stands
  // still.
  n.w.Run(3.0);
  EXPECT_FLOAT_EQ(n.Gauge(), 1.0f);
}

TEST(NitroButton, FreeRoamHasNoLimit) {
  Nitro n(3);
  n.Hold();
  // In a level a full gauge would be gone in about 6 s.
  n.w.Run(10.0);
  EXPECT_FLOAT_EQ(n.Gauge(), 1.0f);
  EXPECT_TRUE(n.booster.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(n.w.vc().maxSpeed, static_cast<float>(DC::Car_NITRO_ORIGNAL[0]));
}

TEST(NitroButton, TheFirstPressInALevelCompletesTheNitroTutorialStep) {
  struct Case {
    int env;
    int after;
  } const cases[] = {{1, 2}, {2, 2}, {3, 1}};  // free roam has no level controller: no step
  for (const Case& c : cases) {
    Nitro n(c.env, 0, [] { DC::TutorialState = 1; });
    // gm() dereferences whatever Find returns, so it must not be called for environment 3.
    Object* hint = c.env == 3 ? nullptr : n.w.gm().Tutorial_States[1].get();
    if (hint) {
      EXPECT_TRUE(hint->activeSelf()) << "the hint waits at the button";
    }
    n.Hold();
    n.w.Frames(1);
    EXPECT_EQ(DC::TutorialState, c.after) << "environment " << c.env;
    if (hint) {
      EXPECT_FALSE(hint->activeSelf());
    }
    EXPECT_FLOAT_EQ(n.w.vc().maxSpeed, static_cast<float>(DC::Car_NITRO_ORIGNAL[0])) << "the boost applies anyway";
    // The release makes the next Hold a new press, not the first one continued.
    n.LetGo();
    n.Hold();
    n.w.Frames(1);
    EXPECT_EQ(DC::TutorialState, c.after) << "a second press changes nothing";
    // Load replaces the values in memory, so a step that was advanced but not saved would show up
    // here.
    DC::Load();
    EXPECT_EQ(DC::TutorialState, c.after) << "saved";
    n.LetGo();
  }
}

}  // namespace
}  // namespace skyramp
