#pragma once
// What the automation driver's `car` command reports about the car now driving.
#include <optional>

#include <glm/glm.hpp>

namespace skyramp {

class Engine;
class VehicleController;

struct VehicleStatus {
  glm::vec3 position{0.0f};
  float speedKmh = 0.0f;
  float forwardSpeedKmh = 0.0f;  // negative when reversing
  float maxSpeed = 0.0f;         // km/h, the cap in force
  float engineTorque = 0.0f;
  bool engineRunning = false;
  int wheelsOnGround = 0;
  bool enabled = false;          // the controller takes the driver's controls
};

// The car now driving: the active car tagged "Player" with a controller, else
// the first enabled controller on an active object. nullptr when there is none.
VehicleController* FindActiveVehicle(const Engine& engine);
std::optional<VehicleStatus> ActiveVehicleStatus(const Engine& engine);

}  // namespace skyramp
