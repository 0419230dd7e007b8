// The autopilot on flat ground: following a route, slowing for turns and target speeds.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/scenes/TestTrack.hpp"
#include "platform/vehicle/Autopilot.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "PhysicsTestKit.hpp"

namespace skyramp::testing {
namespace {

// Distance from p to the polyline, in the ground plane.
float OffRoute(const std::vector<glm::vec3>& route, const glm::vec3& p) {
  // Also the result for a route with fewer than two points, which has no segment to measure.
  float best = 1e9f;
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    const glm::vec2 a(route[i].x, route[i].z), b(route[i + 1].x, route[i + 1].z), q(p.x, p.z);
    const glm::vec2 ab = b - a;
    // Position of the nearest point along the segment, held between its ends. For a segment from
    // (0, 0) to (0, 25) and q = (3, 30), the raw value is 1.2, clamped to 1, so the distance is
    // taken to the end point: about 5.8. Consecutive points must differ, since the division is by
    // the squared length.
    const float f = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + ab * f)));
  }
  return best;
}

class AutopilotTest : public PhysicsTest {
 protected:
  // Loads the scene before looking anything up, as the three pointers refer to objects in it. The
  // route is set before the pilot is enabled, so it never drives without one.
  void Start(const std::vector<glm::vec3>& route, const std::vector<float>& speeds = {}) {
    Load([](Scene& s) {
      Ground(s, 0.0f, 1500.0f);
      BuildTestCar(s, {0.0f, 0.9f, 0.0f});
    });
    car = &Find("TestCar");
    vc = car->GetComponent<VehicleController>();
    pilot = car->GetComponent<Autopilot>();
    pilot->SetRoute(route, speeds);
    pilot->SetEnabled(true);
  }
  Object* car = nullptr;
  VehicleController* vc = nullptr;
  Autopilot* pilot = nullptr;
};

TEST_F(AutopilotTest, SlowsBeforeASharpTurnAndStaysOnTheRoute) {
  // 150 m straight, a right-angle corner of about 12 m radius, 100 m out.
  std::vector<glm::vec3> route;
  for (float z = 0.0f; z <= 150.0f; z += 25.0f) route.push_back({0, 0, z});
  // Points at 15 to 75 degrees around the centre (-12, 150). The 0 and 90 degree points are left
  // out because the two straights already contain them, and a repeated point would give OffRoute a
  // segment of zero length.
  for (int i = 1; i < 6; ++i) {
    const float a = glm::radians(15.0f * static_cast<float>(i));
    route.push_back({-12.0f + 12.0f * std::cos(a), 0.0f, 150.0f + 12.0f * std::sin(a)});
  }
  for (float x = -12.0f; x >= -112.0f; x -= 25.0f) route.push_back({x, 0, 162.0f});
  Start(route);

  float fastest = 0.0f, atCorner = 1e9f, worst = 0.0f;
  Run(25.0f, [&] {
    const glm::vec3 p = car->transform().position();
    fastest = std::max(fastest, vc->speedKmh());
    // Past the end of the first straight and before the start of the second, so only the arc
    // counts. The minimum is kept because the car may enter or leave the bend faster.
    if (p.z > 150.0f && p.x > -12.0f) atCorner = std::min(atCorner, vc->speedKmh());
    worst = std::max(worst, OffRoute(route, p));
  });
  EXPECT_GT(fastest, 95.0f) << "full speed on the straight";
  EXPECT_LT(atCorner, 45.0f) << "slow in the corner";
  EXPECT_LT(worst, 2.5f) << "never far from the line";
  EXPECT_TRUE(pilot->finished());
  EXPECT_LT(car->transform().position().x, -90.0f);
}

TEST_F(AutopilotTest, HonoursTargetSpeedsOfRoutePoints) {
  // Speeds pair up with points by index: 50 km/h belongs to z = 200. A zero sets no target,
  // otherwise the car could not exceed 60 km/h on the way there.
  Start({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}}, {0.0f, 0.0f, 50.0f, 0.0f});
  float atMark = 0.0f, before = 0.0f;
  bool passed = false;
  Run(20.0f, [&] {
    const float z = car->transform().position().z;
    // The stretch shortly before the mark. A high speed here shows that braking starts late and
    // not at the previous point.
    if (z > 150.0f && z < 190.0f) before = std::max(before, vc->speedKmh());
    // Takes the speed on the first step at or beyond the mark; later steps must not overwrite it
    // once the car accelerates again.
    if (!passed && z >= 200.0f) {
      passed = true;
      atMark = vc->speedKmh();
    }
  });
  ASSERT_TRUE(passed);
  EXPECT_LT(atMark, 55.0f);
  EXPECT_GT(atMark, 35.0f) << "it slows for the mark, it does not stop";
  EXPECT_GT(before, 60.0f) << "and only as late as it needs to";
}

TEST_F(AutopilotTest, PressesNitroOnMarkedStretchesOnly) {
  Start({{0, 0, 0}, {0, 0, 200}, {0, 0, 600}});
  // The mark on a point covers the stretch that starts there, here from z = 200 to 600. It is set
  // after Start because SetRoute creates the points.
  pilot->route[1].nitro = true;
  bool nitroEarly = false, nitroLate = false;
  Run(14.0f, [&] {
    const float z = car->transform().position().z;
    const bool held = OnScreenControls::pressed(OnScreenControl::Nitro);
    // Both windows stay 10 m clear of the ends of the stretch, so a press slightly early or late
    // at a boundary does not decide the test.
    nitroEarly = nitroEarly || (held && z < 190.0f);
    nitroLate = nitroLate || (held && z > 210.0f && z < 590.0f);
  });
  EXPECT_FALSE(nitroEarly);
  EXPECT_TRUE(nitroLate);
  EXPECT_GT(vc->speedKmh(), 150.0f) << "the test car's own nitro raises its top speed";
}

TEST_F(AutopilotTest, PressesNitroWhileStillAtTheStockTopSpeed) {
  // In a level the nitro button (not the car) raises the top speed, so the
  // car sits at its stock cap when a nitro stretch begins: the bot must
  // still press, planning for the boosted speed.
  Start({{0, 0, 0}, {0, 0, 300}, {0, 0, 500}, {0, 0, 700}});
  vc->handlesNitro = false;
  pilot->route[1].nitro = true;
  bool pressed = false;
  Run(16.0f, [&] {
    const float z = car->transform().position().z;
    // Again 10 m inside the marked stretch, which runs from 300 to 500; the next point is
    // unmarked.
    if (z > 310.0f && z < 490.0f) pressed = pressed || OnScreenControls::pressed(OnScreenControl::Nitro);
  });
  EXPECT_TRUE(pressed);
}

TEST_F(AutopilotTest, BacksOutWhenPinnedAgainstAWall) {
  // Builds its own scene instead of calling Start, because the wall has to be in it. The wall is
  // centred at z = 22 and 1 m thick, so its near face is at 21.5.
  Load([](Scene& s) {
    Ground(s, 0.0f, 1500.0f);
    // A wall square across the route, 20 m ahead.
    StaticBox(s, "Wall", {0.0f, 1.5f, 22.0f}, {30.0f, 3.0f, 1.0f});
    BuildTestCar(s, {0.0f, 0.9f, 0.0f});
  });
  car = &Find("TestCar");
  vc = car->GetComponent<VehicleController>();
  pilot = car->GetComponent<Autopilot>();
  pilot->SetRoute({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
  pilot->SetEnabled(true);
  float minZ = 1e9f, maxZ = -1e9f, reversing = 0.0f;
  Run(8.0f, [&] {
    const float z = car->transform().position().z;
    maxZ = std::max(maxZ, z);
    // The lowest z counts only after the car has passed 15 m. Without this condition the starting
    // position near 0 would be the minimum, and the check below would pass without any reversing.
    if (maxZ > 15.0f) minZ = std::min(minZ, z);
    // Forward speed is negative in reverse, so -5 km/h is recorded as 5. The 2 km/h margin ignores
    // a small bounce off the wall.
    if (vc->forwardSpeedKmh() < -2.0f) reversing = std::max(reversing, -vc->forwardSpeedKmh());
  });
  EXPECT_GT(maxZ, 15.0f) << "it drove up to the wall";
  EXPECT_GT(reversing, 2.0f) << "it backed out";
  EXPECT_LT(minZ, maxZ - 1.0f);
}

TEST_F(AutopilotTest, DisablingItLetsGoOfTheControls) {
  Start({{0, 0, 0}, {0, 0, 300}});
  Run(1.0f);
  // Makes sure the pedal really is held first, so that the release below means something.
  EXPECT_TRUE(OnScreenControls::pressed(OnScreenControl::Gas));
  pilot->SetEnabled(false);
  // Checked without running a frame: disabling must release the pedal itself, or it would stay
  // pressed with nobody driving.
  EXPECT_FALSE(OnScreenControls::pressed(OnScreenControl::Gas));
}

TEST_F(AutopilotTest, ARouteTooShortIsIgnored) {
  // A single point gives no direction to follow, so the enabled pilot must leave the pedal alone.
  Start({{0, 0, 50}});
  Run(2.0f);
  EXPECT_FALSE(OnScreenControls::pressed(OnScreenControl::Gas));
  EXPECT_LT(vc->speedKmh(), 1.0f);
}

}  // namespace
}  // namespace skyramp::testing
