// The garage camera: drag to pan within bounds, pinch or wheel to zoom within
// limits, the turntable's steady turn.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "garage/CameraMove.hpp"
#include "garage/PinchTouch.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestEngine.hpp"

namespace skyramp::test {
namespace {

class GarageCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    PinchTouch::TouchSupported = false;
    t.Scene1([&](Scene& s) {
      Object& o = s.CreateObject("Camera");
      o.transform().localPosition = {0.0f, 3.0f, -10.0f};
      cam = &o.AddComponent<Camera>();
      cam->fieldOfView = 40.0f;
      pinch = &o.AddComponent<PinchTouch>();
    });
    t.Frames(1);
  }
  void TearDown() override { PinchTouch::TouchSupported = false; }

  Input& in() { return t.engine.input(); }
  glm::vec3 pos() { return cam->transform().position(); }
  // A mouse drag in window pixels, one frame per step.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
    in().OnMouseMove(from);
    in().OnMouseButton(0, true);
    t.Frames(1);
    for (int i = 1; i <= steps; ++i) {
      in().OnMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      t.Frames(1);
    }
    in().OnMouseButton(0, false);
    t.Frames(1);
  }
  void Touches(std::initializer_list<std::tuple<int, TouchPhase, glm::vec2>> touches) {
    for (const auto& [id, phase, p] : touches) in().OnTouch(id, phase, p);
    t.Frames(1);
  }

  TestEngine t;
  Camera* cam = nullptr;
  PinchTouch* pinch = nullptr;
};

TEST_F(GarageCamera, DraggingPansOppositeTheDragInsideTheBounds) {
  // A tenth of the screen to the right: 2 units towards lower x.
  Drag({960, 540}, {1152, 540});
  EXPECT_NEAR(pos().x, -2.0f, 1e-3f);
  EXPECT_NEAR(pos().y, 3.0f, 1e-6f) << "the height never changes";
  // Up by a tenth of the height: 2 units towards lower z.
  Drag({960, 540}, {960, 432});
  EXPECT_NEAR(pos().z, -12.0f, 1e-3f);
  // Far beyond the bounds: held at x = 5 and z = -18.
  Drag({1900, 100}, {0, 1000});
  EXPECT_FLOAT_EQ(pos().x, 5.0f);
  EXPECT_FLOAT_EQ(pos().z, -4.0f);
  Drag({0, 1000}, {1900, 0});
  EXPECT_FLOAT_EQ(pos().x, -10.0f);
  EXPECT_FLOAT_EQ(pos().z, -18.0f);
}

TEST_F(GarageCamera, TheWheelZoomsWithinTheLimits) {
  t.Frames(3);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f) << "no wheel, no change";
  in().OnMouseWheel(4.0f);
  t.Frames(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 38.0f) << "forward narrows the view";
  in().OnMouseWheel(-500.0f);
  t.Frames(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 85.0f);
}

TEST_F(GarageCamera, PinchingZoomsFromTheSecondFrameOn) {
  PinchTouch::TouchSupported = true;
  Touches({{0, TouchPhase::Began, {800, 500}}, {1, TouchPhase::Began, {1000, 500}}});
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f) << "the first two-finger frame only takes the positions";
  Touches({{0, TouchPhase::Moved, {750, 500}}, {1, TouchPhase::Moved, {1050, 500}}});
  EXPECT_NEAR(cam->fieldOfView, 30.0f, 1e-4f) << "spread by 100 px: 10 degrees narrower";
  Touches({{0, TouchPhase::Moved, {100, 500}}, {1, TouchPhase::Moved, {1800, 500}}});
  EXPECT_FLOAT_EQ(cam->fieldOfView, 10.0f);
  Touches({{0, TouchPhase::Moved, {950, 500}}, {1, TouchPhase::Moved, {951, 500}}});
  EXPECT_FLOAT_EQ(cam->fieldOfView, 85.0f);

  // Lifting a finger ends the zoom; the one left pans only after a new touch.
  const glm::vec3 before = pos();
  Touches({{1, TouchPhase::Ended, {951, 500}}, {0, TouchPhase::Moved, {950, 500}}});
  Touches({{0, TouchPhase::Moved, {600, 500}}});
  EXPECT_EQ(pos(), before);
  Touches({{0, TouchPhase::Ended, {600, 500}}});
  Touches({{2, TouchPhase::Began, {600, 500}}});
  Touches({{2, TouchPhase::Moved, {792, 500}}});
  EXPECT_NEAR(pos().x, before.x - 2.0f, 1e-3f);
}

TEST_F(GarageCamera, AFingerOtherThanTheOneThatBeganThePanDoesNotPan) {
  PinchTouch::TouchSupported = true;
  Touches({{3, TouchPhase::Began, {500, 500}}});
  Touches({{3, TouchPhase::Moved, {596, 500}}});
  const glm::vec3 panned = pos();
  EXPECT_NEAR(panned.x, -1.0f, 1e-3f) << "finger 3 began the pan and moves it";
  // Finger 4 joins, finger 3 lifts: finger 4 alone does not carry on the pan.
  Touches({{4, TouchPhase::Began, {900, 500}}});
  Touches({{3, TouchPhase::Ended, {596, 500}}});
  Touches({{4, TouchPhase::Moved, {1200, 500}}});
  EXPECT_EQ(pos(), panned);
}

TEST(CameraMove, TurnsAtItsSpeedAboutItsOwnAxes) {
  TestEngine t;
  CameraMove* turn = nullptr;
  t.Scene1([&](Scene& s) {
    turn = &s.CreateObject("Turntable").AddComponent<CameraMove>();
    turn->Speed = 30.0f;
    turn->direction = {0.0f, 1.0f, 0.0f};
  });
  t.RunFor(1.0);
  const glm::vec3 forward = turn->transform().forward();
  const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  EXPECT_NEAR(std::fabs(yaw), 30.0f, 0.6f) << "30 degrees in one second";
  Time::SetTimeScale(0.0f);
  t.RunFor(1.0);
  EXPECT_NEAR(glm::degrees(std::atan2(turn->transform().forward().x, turn->transform().forward().z)), yaw, 1e-3f)
      << "game time: a frozen game does not turn it";
  Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace skyramp::test
