// The chase camera: behind the car, looking at it, never behind a wall.
#include <cmath>

#include <gtest/gtest.h>

#include "content/scenes/TestTrack.hpp"
#include "platform/render/Camera.hpp"
#include "platform/vehicle/ChaseCamera.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "PhysicsTestKit.hpp"

namespace skyramp::testing {
namespace {

class ChaseCameraTest : public PhysicsTest {
 protected:
  // The wall is placed 3.5 m behind the car's start, where the camera would otherwise sit.
  void Start(bool wallBehind) {
    Load([wallBehind](Scene& s) {
      Ground(s, 0.0f, 1000.0f);
      BuildTestCar(s, {0.0f, 0.9f, 0.0f});
      if (wallBehind) StaticBox(s, "Wall", {0.0f, 3.0f, -3.5f}, {20.0f, 6.0f, 0.5f});
      Object& cam = s.CreateObject("Cam");
      cam.AddComponent<Camera>();
      cam.AddComponent<ChaseCamera>();  // finds the car by its "Player" tag
    });
    car = &Find("TestCar");
    cam = &Find("Cam");
    chase = cam->GetComponent<ChaseCamera>();
  }
  Object* car = nullptr;
  Object* cam = nullptr;
  ChaseCamera* chase = nullptr;
};

TEST_F(ChaseCameraTest, SitsBehindAndAboveTheCarLookingAtIt) {
  Start(false);
  // The car drives while the camera is tested, so it has to keep following and not merely start in
  // the right place.
  OnScreenControls::Press(OnScreenControl::Gas);
  Run(4.0f);
  const glm::vec3 c = cam->transform().position(), p = car->transform().position();
  EXPECT_LT(c.z, p.z - 3.0f);
  EXPECT_GT(c.y, p.y + 1.0f);
  // A dot product above 0.9 allows roughly 26 degrees between the view direction and the line to
  // the car.
  EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(p - c)), 0.9f);
}

TEST_F(ChaseCameraTest, PullsInFrontOfAWallBetweenItAndTheCar) {
  Start(true);
  Run(1.0f);
  // Wall centre plus half its 0.5 m thickness: the face towards the car is at z = -3.25.
  const float wallFront = -3.5f + 0.25f;
  EXPECT_GT(cam->transform().position().z, wallFront) << "on the car's side of the wall";
  RaycastHit hit;
  const glm::vec3 eye = cam->transform().position();
  // A short ray straight back towards the wall must hit nothing, so at least 0.2 m remains free
  // behind the eye.
  EXPECT_FALSE(world.Raycast(eye, glm::vec3(0, 0, -1), 0.2f, hit)) << "and not touching it";
}

TEST_F(ChaseCameraTest, CKeySwitchesToTheFarViewAndBack) {
  Start(false);
  Run(2.0f);
  const float near = glm::length(cam->transform().position() - car->transform().position());
  // Held for exactly one frame and then released, so the view changes once.
  engine.input().OnKey(Key::C, true);
  engine.Frame(kFrame);
  engine.input().OnKey(Key::C, false);
  EXPECT_EQ(chase->view(), 1);
  // Gives the camera time to travel to the new distance before it is measured.
  Run(3.0f);
  const float far = glm::length(cam->transform().position() - car->transform().position());
  EXPECT_GT(far, near + 3.0f);
  engine.input().OnPadButton(PadButton::Y, true);
  engine.Frame(kFrame);
  EXPECT_EQ(chase->view(), 0) << "Y on a gamepad cycles too";
}

}  // namespace
}  // namespace skyramp::testing
