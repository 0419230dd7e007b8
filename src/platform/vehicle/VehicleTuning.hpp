#pragma once
// Everything that makes one car drive differently from another. The values
// are plain SI units (kg, m, s) except where noted; the defaults are a stable,
// grippy arcade hatchback. The car's own frame: +Z forward, +Y up, and
// +X is the driver's right, as the left-handed camera shows it.
#include <vector>

#include <glm/glm.hpp>

namespace skyramp {

struct WheelSetup {
  glm::vec3 position{0.0f};  // where the suspension meets the chassis, in the car object's space
  bool steers = false;
  bool drives = true;
};

struct VehicleTuning {
  float mass = 1200.0f;
  // Low under the chassis so the car does not roll over on landings and turns.
  glm::vec3 centerOfMass{0.0f, -0.45f, 0.05f};
  // More inertia about pitch and roll than the box shape gives: calmer in the air.
  glm::vec3 inertiaScale{1.5f, 1.0f, 1.5f};

  float wheelRadius = 0.36f;
  float wheelWidth = 0.28f;  // looks only
  std::vector<WheelSetup> wheels = {
      {{0.82f, -0.10f, 1.32f}, true, true},
      {{-0.82f, -0.10f, 1.32f}, true, true},
      {{0.82f, -0.10f, -1.28f}, false, true},
      {{-0.82f, -0.10f, -1.28f}, false, true},
  };

  // Suspension, per wheel. Stiffness and damping are per kilogram of car
  // (as Bullet's raycast vehicle takes them).
  // Stiff enough to carry the car through a loop: at the bottom of one the
  // load is 6 to 8 g, and the springs hold 4 * stiffness * travel before the
  // body touches down.
  float suspensionRestLength = 0.40f;  // fully extended
  float suspensionTravel = 0.30f;      // how far it compresses
  float suspensionStiffness = 70.0f;
  float dampingCompression = 4.5f;
  float dampingRelaxation = 5.5f;
  float maxSuspensionForce = 80000.0f;  // N; high enough for loops and hard landings

  float frictionSlip = 1.9f;    // grip: the friction force per unit of wheel load
  float rollInfluence = 0.06f;  // how much cornering forces roll the body (0 none, 1 real)

  // Steering: full lock at low speed, narrowing towards high speed.
  float maxSteerAngle = 30.0f;        // degrees
  float highSpeedSteerAngle = 7.0f;   // degrees at steerFadeSpeed and above
  float steerFadeSpeed = 170.0f;      // km/h
  float steerSpeed = 4.5f;            // steering input units per second
  float steerReturnSpeed = 7.0f;

  // The game's engine torque (20000 stock, 25000 nitro) becomes an
  // acceleration of torque * accelPerTorque: 6 m/s² for the stock car, which
  // gives 0-100 km/h in about five seconds.
  float accelPerTorque = 3.0e-4f;
  float brakeDecel = 14.0f;         // m/s² with the brake fully pressed
  float reverseAccel = 4.0f;        // m/s²
  float maxReverseSpeed = 30.0f;    // km/h
  float rollingResistance = 0.15f;  // m/s² while coasting
  float airDrag = 3.0e-4f;          // m/s² per (m/s)²
  // Above the top speed (a lowered cap, a fast landing) the car sheds speed
  // at this rate instead of stopping dead.
  float overCapDecel = 8.0f;        // m/s²

  // In the air the car rights itself towards level, after a short delay so a
  // bump does not trigger it.
  float airLevelDelay = 0.12f;  // s
  float airLevelRate = 3.5f;    // 1/s, how fast the tilt rate follows the target
  float airLevelGain = 2.5f;    // target tilt rate per radian of tilt
  float airYawDamping = 0.6f;   // 1/s
};

}  // namespace skyramp
