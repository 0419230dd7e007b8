// The autopilot drives the whole test track: ramp, jump, loop, curve, finish.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/scenes/TestTrack.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SceneLighting.hpp"
#include "platform/vehicle/Autopilot.hpp"
#include "platform/vehicle/ChaseCamera.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "PhysicsTestKit.hpp"

namespace skyramp::testing {
namespace {

// The car's state after one frame. A run is a list of these, scanned for the places the car passed
// or compared frame by frame with another run.
struct Sample {
  glm::vec3 position;
  glm::vec3 up;
  float speedKmh;
};

class TestTrackTest : public PhysicsTest {
 protected:
  // Drives the course under the autopilot and records the car every frame.
  std::vector<Sample> Drive(ControlType type, float seconds = 40.0f) {
    // Set before the scene loads, so the whole run uses this control type from its first frame.
    OnScreenControls::SetControlType(type);
    Load(BuildTestTrack);
    car = &Find("TestCar");
    log = &car->AddComponent<ContactLog>();
    pilot = car->GetComponent<Autopilot>();
    // The scene is built with the autopilot switched off, so without this line the car would not
    // be driven.
    pilot->SetEnabled(true);
    auto* vc = car->GetComponent<VehicleController>();
    std::vector<Sample> samples;
    Run(seconds, [&] { samples.push_back({car->transform().position(), car->transform().up(), vc->speedKmh()}); });
    return samples;
  }

  // These point into the loaded scene. Another Drive replaces that scene and sets them again, so a
  // copy must not be kept across loads.
  Object* car = nullptr;
  ContactLog* log = nullptr;
  Autopilot* pilot = nullptr;
};

class TestTrackDriveTest : public TestTrackTest, public ::testing::WithParamInterface<ControlType> {};

TEST_P(TestTrackDriveTest, AutopilotClearsTheJumpLoopsAndFinishes) {
  const TestTrackLayout& L = TestTrack();
  const auto run = Drive(GetParam());

  bool overGap = false, landed = false, pastLoop = false;
  // The start values are out of reach on purpose. If the car never gets to the loop, loopTop stays
  // at -1e9 and its check fails. lowestOverGap would pass at 1e9, which is why overGap is checked
  // as well.
  float lowestOverGap = 1e9f, loopTop = -1e9f, lowest = 1e9f;
  for (const Sample& s : run) {
    const glm::vec3& p = s.position;
    lowest = std::min(lowest, p.y);
    if (std::fabs(p.x) < 6.0f && p.z > L.gapStart && p.z < L.gapEnd) {
      overGap = true;
      lowestOverGap = std::min(lowestOverGap, p.y);
    }
    if (p.z > L.landingEnd && p.z < L.loopEntry.z - 5.0f) landed = true;
    if (p.z > L.loopEntry.z - L.loopRadius && p.z < L.loopEntry.z + L.loopRadius) loopTop = std::max(loopTop, p.y);
    // Being far enough along z is not enough: the loop shifts the car sideways, so its x must also
    // be within 2 of loopShift.
    if (p.x > L.loopShift - 2.0f && p.z > L.loopEntry.z + 20.0f) pastLoop = true;
    // In the loop the car is upside down, so the upright check is left out there. The height limit
    // of 1.5 keeps the road at the foot of the loop under the check.
    const bool inLoop = p.z > L.loopEntry.z - L.loopRadius - 2.0f && p.z < L.loopEntry.z + L.loopRadius + 2.0f &&
                        p.y > 1.5f;
    if (!inLoop) {
      EXPECT_GT(s.up.y, 0.5f) << "the car stays on its wheels at z=" << p.z;
    }
  }
  EXPECT_TRUE(overGap);
  EXPECT_GT(lowestOverGap, L.landingHeight) << "it flies over the gap, it does not drop into it";
  EXPECT_TRUE(landed) << "and lands on the ramp beyond";
  // The top of the loop is two radii up, and the margin of 1.5 leaves room for the car's centre,
  // which hangs below the track there.
  EXPECT_GT(loopTop, 2.0f * L.loopRadius - 1.5f) << "it goes over the top of the loop";
  EXPECT_TRUE(pastLoop) << "and comes out on the exit road";
  EXPECT_GT(lowest, 0.3f) << "it never leaves the track for the ground below";

  EXPECT_EQ(log->Count("enter", "Finish"), 1);
  EXPECT_EQ(log->Count("collision", "gameover"), 0);
  EXPECT_TRUE(pilot->finished());
  EXPECT_LT(run.back().speedKmh, 1.0f) << "it brakes to a stop at the end of the route";
  EXPECT_LT(run.back().position.x, L.roadEnd) << "before the end wall";
}

INSTANTIATE_TEST_SUITE_P(Track, TestTrackDriveTest, ::testing::Values(ControlType::SteeringWheel, ControlType::Arrows),
                         [](const auto& tp) { return tp.param == ControlType::Arrows ? "Arrows" : "Wheel"; });

TEST_F(TestTrackTest, SameInputsGiveTheSameRun) {
  const auto first = Drive(ControlType::SteeringWheel, 20.0f);
  // The second run rebuilds the scene in the same engine and physics world, so state left over
  // from the first would show up as a difference.
  const auto second = Drive(ControlType::SteeringWheel, 20.0f);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Compared exactly, not within a tolerance, because a small difference would grow over the
    // rest of the run. The assert stops at the first frame that differs.
    ASSERT_EQ(first[i].position, second[i].position) << "frame " << i;
    ASSERT_EQ(first[i].speedKmh, second[i].speedKmh) << "frame " << i;
  }
}

TEST_F(TestTrackTest, SceneHasWhatTheCourseNeeds) {
  Load(BuildTestTrack);
  EXPECT_NE(engine.FindWithTag("Finish"), nullptr);
  EXPECT_NE(engine.FindWithTag("gameover"), nullptr);
  EXPECT_NE(engine.FindWithTag("Player"), nullptr);
  EXPECT_NE(engine.FindObjectOfType<SceneLighting>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<ChaseCamera>(), nullptr);
  EXPECT_GE(engine.FindObjectsOfType<MeshRenderer>().size(), 10u);
  EXPECT_FALSE(Find("TestCar").GetComponent<Autopilot>()->enabled()) << "a player drives unless asked otherwise";
}

// What the game's car handler does on an obstacle: stop the engine.
struct StopOnGameover : Component {
  void OnCollisionEnter(const Contact& k) override {
    // With the engine running, the autopilot would keep pushing the car at the block, and each
    // bounce could start a new contact and spoil the count of one.
    if (k.tag == "gameover") gameObject().GetComponent<VehicleController>()->StopEngine();
  }
  bool wantsUpdate() const override { return false; }
};

TEST_F(TestTrackTest, DrivingIntoTheGameoverBlockIsReportedOnce) {
  const TestTrackLayout& L = TestTrack();
  Load(BuildTestTrack);
  car = &Find("TestCar");
  log = &car->AddComponent<ContactLog>();
  car->AddComponent<StopOnGameover>();
  // Aim the route at the block.
  auto* p = car->GetComponent<Autopilot>();
  // The route ends 30 beyond the block because the autopilot brakes to a stop at its end. Ending
  // at the block could stop the car before it hits.
  p->SetRoute({L.spawn, L.obstacleCentre, L.obstacleCentre + glm::vec3(0, 0, 30)});
  p->SetEnabled(true);
  Run(15.0f);
  EXPECT_EQ(log->Count("collision", "gameover"), 1);
}

}  // namespace
}  // namespace skyramp::testing
