#pragma once
// A test scene (not a level) for driving and tuning the car physics: a long
// straight with a "gameover" block at its side, a ramp onto a plateau, a
// kicker over a jump gap onto a landing ramp, a vertical loop, a curve and a
// finish straight with a "Finish" trigger. The course runs along +Z, then
// turns to +X. The car carries a disabled Autopilot with the course's route.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/vehicle/Autopilot.hpp"

namespace skyramp {

class Object;
class Scene;

// Where the features are (road surface heights and extents), for tests and tools.
struct TestTrackLayout {
  glm::vec3 spawn{0.0f, 0.9f, 0.0f};
  float straightEnd = 200.0f;   // z where the flat start straight ends
  float rampEnd = 220.0f;       // z where the ramp reaches the plateau
  float plateauHeight = 3.0f;
  float gapStart = 258.0f;      // z of the kicker's lip
  float gapEnd = 276.0f;        // z where the landing ramp starts
  float kickerHeight = 4.2f;
  float landingHeight = 3.6f;   // top of the landing ramp, at gapEnd
  float landingEnd = 306.0f;    // z where the landing ramp meets the road again
  glm::vec3 loopEntry{0.0f, 0.0f, 360.0f};
  float loopRadius = 12.0f;
  float loopWidth = 8.0f;
  float loopShift = 11.0f;      // the exit is this far along +X from the entry
  glm::vec3 curveStart{11.0f, 0.0f, 420.0f};
  float curveRadius = 30.0f;
  glm::vec3 finishCentre{100.0f, 2.0f, 450.0f};
  glm::vec3 finishSize{4.0f, 4.0f, 10.0f};
  glm::vec3 obstacleCentre{-4.5f, 0.75f, 120.0f};
  glm::vec3 obstacleSize{2.0f, 1.5f, 2.0f};
  float roadEnd = 190.0f;       // x where the finish straight ends at a wall
  float groundHeight = -3.0f;   // the catch ground under the whole course
};

const TestTrackLayout& TestTrack();

// The scene builder (register it with the scene manager).
void BuildTestTrack(Scene& scene);

// A stock car (tagged "Player"): Rigidbody, a two-box compound body, the
// controller with wheels and nitro of its own, and a disabled Autopilot.
Object& BuildTestCar(Scene& scene, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0));

// The course's centre line, with nitro on the finish straight.
std::vector<RoutePoint> TestTrackRoute();

}  // namespace skyramp
