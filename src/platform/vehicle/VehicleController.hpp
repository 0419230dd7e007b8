#pragma once
// The car-physics controller: a raycast car on the Rigidbody of its object.
// Each physics tick it reads the driver's controls (on-screen controls, and
// on the desktop the keyboard and gamepad), then applies drive, brakes,
// steering, the top-speed cap and air control.
//
// Keyboard: arrows or WASD, Space brakes, Shift or N nitro.
// Gamepad: left stick steers, right trigger gas, left trigger brake, A nitro.
//
// engineTorque and maxSpeed are the game's values (torque 20000-25000, top
// speed in km/h) and may change at any time; the next tick uses them. The top
// speed is a real cap: the car never drives itself past it, and when the cap
// drops below its speed it slows down to it at tuning.overCapDecel.
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleStatus.hpp"
#include "platform/vehicle/VehicleTuning.hpp"

namespace skyramp {

class Rigidbody;

class VehicleController : public Component, public PhysicsStepListener {
 public:
  using ControlType = skyramp::ControlType;

  VehicleController();
  ~VehicleController() override;

  // Read when the controller is enabled; call ApplyTuning() after changing it later.
  VehicleTuning tuning;
  float engineTorque = 20000.0f;
  float maxSpeed = 100.0f;  // km/h

  // Nitro handled by the controller itself (test track, tools). The game's
  // booster sets engineTorque and maxSpeed instead and leaves this off.
  bool handlesNitro = false;
  float nitroTorque = 25000.0f;
  float nitroMaxSpeed = 180.0f;  // km/h

  bool readDeviceInput = true;  // keyboard and gamepad
  // Puts the car back on its wheels when it lies stuck on its roof or side.
  bool autoRight = true;
  // Objects that show the wheels (children of the car), one per tuning wheel.
  std::vector<Ref<Object>> wheelVisuals;

  void StartEngine();
  // No more drive force; the car still rolls and brakes.
  void StopEngine();
  bool engineRunning() const { return engineRunning_; }

  float speedKmh() const { return speedKmh_; }
  float forwardSpeedKmh() const { return forwardSpeedKmh_; }
  int wheelsOnGround() const { return wheelsOnGround_; }
  // The current steering input, -1 full left .. 1 full right (smoothed).
  float steering() const { return steer_; }
  // The steering lock at a speed, in degrees.
  float maxSteerAngleAt(float speedKmh) const;
  // Distance between the front and rear axles, in metres.
  float wheelbase() const;

  // What the driver asked for on the last tick, all inputs combined.
  struct DriverInput {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1..1, right positive
    bool nitro = false;
  };
  const DriverInput& driverInput() const { return input_; }

  VehicleStatus status() const;
  // Rebuilds the wheels and the body settings from `tuning`.
  void ApplyTuning();

  // The process-wide on-screen control type (arrow buttons or steering wheel).
  static void SetControlType(ControlType t);
  static ControlType GetControlType();

  void OnPrePhysicsStep(Engine& engine, float dt) override;
  void OnPostPhysicsStep(Engine& engine, float dt) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  struct Native;

  void ConfigureBody(Rigidbody& rb);
  void ReadInput(Engine& engine, float dt);
  void UpdateWheelVisuals();

  std::unique_ptr<Native> native_;
  Ref<Rigidbody> body_;
  bool engineRunning_ = true;
  DriverInput input_;
  float steer_ = 0.0f;
  float speedKmh_ = 0.0f;
  float forwardSpeedKmh_ = 0.0f;
  int wheelsOnGround_ = 0;
  float lastSpeed_ = 0.0f;  // m/s after the previous cap
  float airTime_ = 0.0f;
  float stuckTime_ = 0.0f;
};

}  // namespace skyramp
