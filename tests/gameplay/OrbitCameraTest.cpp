// The orbit camera round the car: where it starts, its pitch limits, the
// turn of its own, and how drags start, turn it and end.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelTestKit.hpp"
#include "platform/core/Time.hpp"

namespace skyramp {
namespace {

using testing::LevelWorld;

// Adds its own orbit camera to a running level, steers it with mouse events or DragBy, and checks
// its yaw x, its pitch y, its offset from the target and the drag flag. The angles and the
// position are read after a frame has run; Mouse runs one itself, while DragBy leaves that to the
// caller. The flag is static and so shared between cameras, and LevelWorld resets it for each
// test.
struct Orbit {
  LevelWorld w;
  newcamerarotation& cam;
  Orbit() : w(), cam(Make(w)) {}
  static newcamerarotation& Make(LevelWorld& world) {
    world.Run(1.0);  // the HUD's buttons are in place
    Object& o = world.engine.activeScene()->CreateObject("TestOrbit");
    auto& c = o.AddComponent<newcamerarotation>();
    world.Frames(1);
    return c;
  }
  glm::vec3 Offset() const { return cam.transform().position() - cam.target->transform().position(); }
  // The move goes in before the button, so a press or release happens at p. With the default
  // button of -1 the mouse only moves.
  void Mouse(glm::vec2 p, int button = -1, bool down = false) {
    Input& in = w.engine.input();
    in.OnMouseMove(p);
    if (button >= 0) in.OnMouseButton(button, down);
    w.Frames(1);
  }
};

TEST(OrbitCamera, StartsTenUnitsOffFortyFiveDegreesUpLookingAlongX) {
  Orbit o;
  ASSERT_TRUE(o.cam.target) << "the car tagged Player";
  const glm::vec3 off = o.Offset();
  EXPECT_NEAR(glm::length(off), 10.0f, 1e-3f);
  EXPECT_NEAR(off.y, 10.0f * std::sqrt(0.5f), 1e-3f) << "45 degrees above the horizon";
  // Local +z is forward. Looking 45 degrees down leaves cos 45 = 0.71 of the unit vector level,
  // and at yaw 90 all of that lies on x.
  const glm::vec3 look = o.cam.transform().rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(look.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(look.z, 0.0f, 1e-3f) << "yaw 90: along +x";
  EXPECT_FLOAT_EQ(o.cam.x, 90.0f);
  EXPECT_FLOAT_EQ(o.cam.y, 45.0f);
}

TEST(OrbitCamera, PitchIsWrappedOnceAndHeldWithinItsLimits) {
  Orbit o;
  // One turn is added or taken off only beyond 360 degrees: 400 becomes 40, and 725 becomes 365
  // and is held at 80. -350 is not wrapped to 10 but goes straight to the limit of -20.
  struct Case {
    float in, out;
  } const cases[] = {{30.0f, 30.0f}, {80.0f, 80.0f},  {80.5f, 80.0f},  {-20.0f, -20.0f}, {-21.0f, -20.0f},
                     {-400.0f, -20.0f}, {-350.0f, -20.0f}, {400.0f, 40.0f}, {725.0f, 80.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(o.cam.ClampPitch(c.in), c.out) << "pitch " << c.in;

  o.cam.DragBy({0.0f, 10000.0f}, /*touch=*/true);  // a long drag upward
  o.w.Frames(1);
  EXPECT_FLOAT_EQ(o.cam.y, -20.0f) << "upward lowers the pitch, down to 20 degrees below";
  o.cam.DragBy({0.0f, -10000.0f}, true);
  o.w.Frames(1);
  EXPECT_FLOAT_EQ(o.cam.y, 80.0f);
  EXPECT_NEAR(o.Offset().y, 10.0f * std::sin(glm::radians(80.0f)), 1e-3f);
}

TEST(OrbitCamera, TurnsOnItsOwnByGameTimeOnly) {
  // A rotationSpeed of 1 means 5 degrees per second of game time. Speed 2 at half time scale gives
  // 2 * 5 * 0.5 * 2 s = 10 degrees.
  struct Case {
    float rotationSpeed, timeScale, degreesInTwoSeconds;
  } const cases[] = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 10.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 10.0f}};
  for (const Case& c : cases) {
    Orbit o;
    o.cam.rotationSpeed = c.rotationSpeed;
    Time::SetTimeScale(c.timeScale);
    const float before = o.cam.x;
    o.w.Run(2.0);
    EXPECT_NEAR(o.cam.x - before, c.degreesInTwoSeconds, 0.1f)
        << "speed " << c.rotationSpeed << " at time scale " << c.timeScale;
  }
}

TEST(OrbitCamera, AMouseDragTurnsItEvenWhenFrozenAndAShortReleaseEndsIt) {
  Orbit o;
  Time::SetTimeScale(0.0f);
  const float yaw = o.cam.x;
  o.Mouse({900, 600}, 0, true);
  o.Mouse({1000, 603});
  EXPECT_TRUE(newcamerarotation::isDrag);
  EXPECT_GT(o.cam.x, yaw + 1.0f) << "a drag turns the camera while the game is frozen";
  // Releasing at the last position adds no movement, so the totals are those of the one move: 1000
  // - 900 = 100 and 603 - 600 = 3.
  o.Mouse({1000, 603}, 0, false);
  EXPECT_FLOAT_EQ(o.cam.xMouseMoved, 100.0f);
  EXPECT_FLOAT_EQ(o.cam.yMouseMoved, 3.0f);
  EXPECT_FALSE(newcamerarotation::isDrag) << "moved under 5 pixels one way: drag mode ends at once";
}

TEST(OrbitCamera, ALongReleaseKeepsDragForAMomentOfGameTime) {
  Orbit o;
  o.Mouse({700, 500}, 0, true);
  o.Mouse({900, 700});
  o.Mouse({900, 700}, 0, false);
  EXPECT_TRUE(newcamerarotation::isDrag) << "a long diagonal swipe";
  // Both axes moved 200 pixels, so the short-release rule does not apply: the flag outlasts the
  // release frame but must be down within 0.1 s.
  o.w.Run(0.1);
  EXPECT_FALSE(newcamerarotation::isDrag);
}

TEST(OrbitCamera, ADragThatStartsOnAButtonDoesNotTurnIt) {
  Orbit o;
  const float yaw = o.cam.x;
  // The place of the press decides: moving off the button afterwards does not turn the gesture
  // into a drag.
  o.Mouse({95, 80}, 0, true);  // the HUD's pause button
  o.Mouse({400, 300});
  o.Mouse({400, 300}, 0, false);
  EXPECT_FALSE(newcamerarotation::isDrag);
  EXPECT_FLOAT_EQ(o.cam.x, yaw);
}

}  // namespace
}  // namespace skyramp
