#pragma once
// Drives the car on its object along a route, only through the on-screen
// controls, exactly as a player's fingers would: it steers towards a point
// ahead on the route (pure pursuit), plans its speed so that it is slow enough
// before sharp turns and at points with a target speed, and holds nitro on
// marked stretches. Used by tests, content checks and the automation driver.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class VehicleController;

struct RoutePoint {
  glm::vec3 position{0.0f};
  float speedKmh = 0.0f;  // target speed at this point; 0 = as fast as the car goes
  bool nitro = false;     // hold nitro from this point to the next
};

class Autopilot : public Component {
 public:
  std::vector<RoutePoint> route;
  void SetRoute(const std::vector<glm::vec3>& points, const std::vector<float>& speedsKmh = {});

  float lookAheadMin = 7.0f;   // m
  float lookAheadTime = 0.45f; // s of travel at the current speed
  float cornerAccel = 8.0f;    // m/s² sideways the planner allows in turns
  float planBrake = 7.5f;      // m/s² the planner counts on when slowing down (cars brake harder: a margin)
  bool brakeAtEnd = true;

  // Index of the route segment the car is on, and whether it passed the end.
  int segment() const { return segment_; }
  bool finished() const { return finished_; }
  // Distance along the route from its start to the car, in metres.
  float distanceAlong() const { return along_; }
  float routeLength() const;
  // The speed the planner aims for now, km/h.
  float targetSpeedKmh() const { return targetKmh_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Locate(const glm::vec3& carPos);
  glm::vec3 PointAt(float distance) const;
  float PlanSpeed(float capMs) const;
  void Drive(float throttle, float brake, float steer, bool nitro);

  Ref<VehicleController> car_;
  std::vector<float> cumulative_;  // distance from the start to each point
  int segment_ = 0;
  float along_ = 0.0f;
  float targetKmh_ = 0.0f;
  bool finished_ = false;
  float stuckFor_ = 0.0f;    // s with the gas down and the car not moving
  float reverseFor_ = 0.0f;  // s of backing out still to go
};

}  // namespace skyramp
