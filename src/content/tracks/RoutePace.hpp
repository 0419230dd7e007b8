#pragma once
// How long a route takes a good driver in the stock car: the same rules the
// autopilot's speed planner follows (slow enough for each turn and target
// speed, braking ahead, full throttle otherwise), integrated along the route.
#include <vector>

#include "platform/vehicle/Autopilot.hpp"

namespace skyramp::track {

struct PaceModel {
  float topSpeed = 100.0f / 3.6f;    // m/s
  float nitroSpeed = 180.0f / 3.6f;  // m/s
  float accel = 6.0f;                // m/s², stock torque
  float nitroAccel = 7.5f;
  float brake = 7.5f;
  float cornerAccel = 8.0f;          // m/s² sideways
  float airDrag = 3.0e-4f;           // per (m/s)²
};

struct PaceResult {
  float seconds = 0.0f;
  float nitroSeconds = 0.0f;  // time spent on nitro segments
  float length = 0.0f;
};

PaceResult EstimatePace(const std::vector<RoutePoint>& route, const PaceModel& model = {});

}  // namespace skyramp::track
