/*
 * Turns driver input into wheel forces on a Bullet raycast vehicle, once per physics tick.
 * OnEnable checks the tuning, sets up the Rigidbody and registers for the steps. OnPrePhysicsStep
 * reads input, builds the Bullet vehicle when it is absent or the chassis has changed, and sets
 * forces, brakes and steering before running the wheel update; OnPostPhysicsStep then records the
 * speeds and moves the wheel visuals. wheelsOnGround_ and lastSpeed_ carry over between ticks, so
 * the grounded checks use the contacts of the tick before.
 */
#include "platform/vehicle/VehicleController.hpp"

// Map of this file: the wheel raycaster, tuning checks, enable/disable, the
// input layer, then the tick: cap -> drive and brakes -> air control -> wheels.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/BulletMath.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace skyramp {

namespace {

// Sets the engine's fade: it pulls fully up to 0.4 m/s below the cap, at a third on the cap, and
// not at all from 0.2 m/s above it.
constexpr float kCapOvershoot = 0.2f;  // m/s

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Positive(float v, float fallback) { return std::isfinite(v) && v > 0.0f ? v : fallback; }
float NonNegative(float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; }

float MoveTowards(float from, float to, float step) {
  // Lands exactly on the target once within a step, so repeated calls do not swing around it.
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Values outside the zone pass unscaled: with a zone of 0.15, 0.14 gives 0 and 0.15 stays 0.15.
float DeadZone(float v, float zone) { return std::fabs(v) < zone ? 0.0f : v; }

// Static friction of parked wheels: cancels the pull of gravity along the
// ground, as long as the tyres can take it. Without it the brake would only
// undo each tick's creep after the fact, and the car would slide down slowly.
void HoldOnSlope(btRigidBody& chassis, const btRaycastVehicle& v, float mass) {
  btVector3 normal(0, 0, 0);
  float grip = 0.0f;
  int touching = 0;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    const btWheelInfo& w = v.getWheelInfo(i);
    if (!w.m_raycastInfo.m_isInContact) continue;
    normal += w.m_raycastInfo.m_contactNormalWS;
    grip += w.m_frictionSlip;
    ++touching;
  }
  // Normals that cancel out leave no direction, and normalizing their sum would divide by almost
  // zero.
  if (touching == 0 || normal.length2() < 1e-8f) return;
  normal.normalize();
  grip /= static_cast<float>(touching);
  const btVector3 g = chassis.getGravity();
  const btVector3 along = g - normal * g.dot(normal);
  // Compares the pull along the ground with grip times the pull into it, which is tan(slope)
  // against grip: a grip of 1 holds up to 45 degrees.
  if (along.length() > grip * std::fabs(g.dot(normal))) return;  // too steep: it slides
  chassis.applyCentralForce(-along * mass);
}

// Values a car cannot work with are replaced by the defaults, once, with a warning.
VehicleTuning Checked(const VehicleTuning& t) {
  const VehicleTuning d;
  VehicleTuning c = t;
  bool fixed = false;
  auto pos = [&](float& v, float def) {
    // Written as a negated test so that NaN fails it too.
    if (!(std::isfinite(v) && v > 0.0f)) {
      v = def;
      fixed = true;
    }
  };
  auto nonneg = [&](float& v, float def) {
    if (!(std::isfinite(v) && v >= 0.0f)) {
      v = def;
      fixed = true;
    }
  };
  pos(c.mass, d.mass);
  pos(c.wheelRadius, d.wheelRadius);
  pos(c.suspensionRestLength, d.suspensionRestLength);
  nonneg(c.suspensionTravel, d.suspensionTravel);
  pos(c.suspensionStiffness, d.suspensionStiffness);
  nonneg(c.dampingCompression, d.dampingCompression);
  nonneg(c.dampingRelaxation, d.dampingRelaxation);
  pos(c.maxSuspensionForce, d.maxSuspensionForce);
  nonneg(c.frictionSlip, d.frictionSlip);
  nonneg(c.rollInfluence, d.rollInfluence);
  nonneg(c.maxSteerAngle, d.maxSteerAngle);
  nonneg(c.highSpeedSteerAngle, d.highSpeedSteerAngle);
  pos(c.steerFadeSpeed, d.steerFadeSpeed);
  pos(c.steerSpeed, d.steerSpeed);
  pos(c.steerReturnSpeed, d.steerReturnSpeed);
  nonneg(c.accelPerTorque, d.accelPerTorque);
  nonneg(c.brakeDecel, d.brakeDecel);
  nonneg(c.reverseAccel, d.reverseAccel);
  nonneg(c.maxReverseSpeed, d.maxReverseSpeed);
  nonneg(c.rollingResistance, d.rollingResistance);
  nonneg(c.airDrag, d.airDrag);
  pos(c.overCapDecel, d.overCapDecel);
  nonneg(c.airLevelDelay, d.airLevelDelay);
  nonneg(c.airLevelRate, d.airLevelRate);
  nonneg(c.airLevelGain, d.airLevelGain);
  nonneg(c.airYawDamping, d.airYawDamping);
  // One NaN or infinite component makes the sum non-finite, so a single test covers all three.
  if (!std::isfinite(c.centerOfMass.x + c.centerOfMass.y + c.centerOfMass.z)) {
    c.centerOfMass = d.centerOfMass;
    fixed = true;
  }
  // A wheel with an unusable position is dropped, not given a default, so the checked copy can
  // have fewer wheels than the input.
  std::erase_if(c.wheels, [&](const WheelSetup& w) {
    const bool bad = !std::isfinite(w.position.x + w.position.y + w.position.z);
    fixed = fixed || bad;
    return bad;
  });
  if (fixed) log::Warn("vehicle tuning had unusable values; defaults used for them");
  return c;
}

}  // namespace

struct VehicleController::Native {
  // Wheels see everything solid except their own car and trigger volumes.
  struct WheelRaycaster : btVehicleRaycaster {
    btCollisionWorld* world = nullptr;
    const btCollisionObject* chassis = nullptr;

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
          : ClosestRayResultCallback(from, to), self_(self) {}
      // Replaces Bullet's own group and mask test. A collision object without a PhysicsBody behind
      // it is ignored.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co == self_ || !co->hasContactResponse()) return false;
        const auto* b = static_cast<const PhysicsBody*>(co->getUserPointer());
        return b && b->group != 0 && !b->trigger;
      }
      const btCollisionObject* self_;
    };

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
      Callback cb(from, to, chassis);
      world->rayTest(from, to, cb);
      // Bullet takes a null result as a wheel with no ground under it.
      if (!cb.hasHit()) return nullptr;
      result.m_hitPointInWorld = cb.m_hitPointWorld;
      result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
      result.m_distFraction = cb.m_closestHitFraction;
      return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
  };

  // Declared before vehicle, which keeps a pointer to it, so that it is destroyed after the
  // vehicle.
  WheelRaycaster raycaster;
  // Not owned. Compared with the Rigidbody's current native body to notice when the vehicle must
  // be rebuilt.
  btRigidBody* chassis = nullptr;
  std::unique_ptr<btRaycastVehicle> vehicle;
  VehicleTuning tuning;  // the checked copy the vehicle was built from
};

VehicleController::VehicleController() : native_(std::make_unique<Native>()) {}
VehicleController::~VehicleController() = default;

void VehicleController::SetControlType(ControlType t) { OnScreenControls::SetControlType(t); }
VehicleController::ControlType VehicleController::GetControlType() { return OnScreenControls::controlType(); }

void VehicleController::StartEngine() { engineRunning_ = true; }
void VehicleController::StopEngine() { engineRunning_ = false; }

// Fades linearly from maxSteerAngle at rest to highSpeedSteerAngle at steerFadeSpeed, in km/h.
// With 30 and 10 degrees and a fade speed of 170, a speed of 85 gives f = 0.5 and 20 degrees. It
// reads the checked copy, so a change to tuning counts only after ApplyTuning or the next
// OnEnable.
float VehicleController::maxSteerAngleAt(float speed) const {
  const VehicleTuning& t = native_->tuning;
  const float f = std::clamp(Finite(speed, 0.0f) / Positive(t.steerFadeSpeed, 170.0f), 0.0f, 1.0f);
  return t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * f;
}

float VehicleController::wheelbase() const {
  const VehicleTuning& t = native_->tuning;
  if (t.wheels.empty()) return 2.6f;
  float lo = t.wheels.front().position.z, hi = lo;
  for (const WheelSetup& w : t.wheels) {
    lo = std::min(lo, w.position.z);
    hi = std::max(hi, w.position.z);
  }
  // The floor keeps the result positive when all wheels share one z. The autopilot multiplies by
  // it, and a zero would make it steer straight on.
  return std::max(hi - lo, 0.5f);
}

// The speeds date from the last completed physics step, while the top speed and torque follow the
// nitro input as last read.
VehicleStatus VehicleController::status() const {
  VehicleStatus s;
  s.position = transform().position();
  s.speedKmh = speedKmh_;
  s.forwardSpeedKmh = forwardSpeedKmh_;
  s.maxSpeed = (handlesNitro && input_.nitro) ? nitroMaxSpeed : maxSpeed;
  s.engineTorque = (handlesNitro && input_.nitro) ? nitroTorque : engineTorque;
  s.engineRunning = engineRunning_;
  s.wheelsOnGround = wheelsOnGround_;
  s.enabled = isActiveAndEnabled();
  return s;
}

void VehicleController::ConfigureBody(Rigidbody& rb) {
  const VehicleTuning& t = native_->tuning;
  rb.SetMass(t.mass);
  rb.SetCenterOfMass(t.centerOfMass);
  rb.SetInertiaScale(t.inertiaScale);
  rb.SetContinuousCollision(true);
  rb.SetAllowSleep(false);  // the wheels hold it still; a sleeping car would ignore the throttle
  // The tick applies its own air drag, so drag on the body would slow the car twice.
  rb.SetDrag(0.0f);
  rb.SetAngularDrag(0.05f);
}

void VehicleController::ApplyTuning() {
  native_->tuning = Checked(tuning);
  if (Rigidbody* rb = body_.get()) ConfigureBody(*rb);
  // The vehicle copied its settings when it was built, so it is dropped here and the next tick
  // builds a new one from the checked tuning.
  native_->vehicle.reset();
  native_->chassis = nullptr;
}

void VehicleController::OnEnable() {
  native_->tuning = Checked(tuning);
  Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
  body_ = rb;
  if (rb) {
    ConfigureBody(*rb);
  } else {
    log::Warn("vehicle controller on '{}' needs a Rigidbody on the same object", gameObject().name());
  }
  if (PhysicsWorld* w = PhysicsWorld::Current()) {
    w->AddStepListener(this);
  } else {
    log::Warn("vehicle controller on '{}' has no physics world", gameObject().name());
  }
}

void VehicleController::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveStepListener(this);
  // The vehicle points at the chassis, so it must not be kept while the component is off and the
  // body may change.
  native_->vehicle.reset();
  native_->chassis = nullptr;
  wheelsOnGround_ = 0;
  input_ = DriverInput{};
  steer_ = 0.0f;
}

// Merges the on-screen controls with keyboard and gamepad. Pedals take the strongest source, while
// steering adds the sources up and clamps at the end, so a left key and a full right arrow cancel
// out.
void VehicleController::ReadInput(Engine& engine, float dt) {
  DriverInput in;
  const ControlType type = OnScreenControls::controlType();
  float steer = type == ControlType::Arrows
                    ? OnScreenControls::value(OnScreenControl::Right) - OnScreenControls::value(OnScreenControl::Left)
                    : OnScreenControls::value(OnScreenControl::Wheel);
  in.throttle = OnScreenControls::value(OnScreenControl::Gas);
  in.brake = OnScreenControls::value(OnScreenControl::Brake);
  in.nitro = OnScreenControls::pressed(OnScreenControl::Nitro);
  if (readDeviceInput) {
    const Input& k = engine.input();
    if (k.GetKey(Key::Up) || k.GetKey(Key::W)) in.throttle = 1.0f;
    if (k.GetKey(Key::Down) || k.GetKey(Key::S) || k.GetKey(Key::Space)) in.brake = 1.0f;
    if (k.GetKey(Key::Left) || k.GetKey(Key::A)) steer -= 1.0f;
    if (k.GetKey(Key::Right) || k.GetKey(Key::D)) steer += 1.0f;
    if (k.GetKey(Key::LeftShift) || k.GetKey(Key::RightShift) || k.GetKey(Key::N)) in.nitro = true;
    if (k.padConnected()) {
      steer += DeadZone(k.GetPadAxis(PadAxis::LeftX), 0.15f);
      in.throttle = std::max(in.throttle, DeadZone(k.GetPadAxis(PadAxis::TriggerRight), 0.05f));
      in.brake = std::max(in.brake, DeadZone(k.GetPadAxis(PadAxis::TriggerLeft), 0.05f));
      in.nitro = in.nitro || k.GetPadButton(PadButton::A);
    }
  }
  // Finite comes before the clamp, which would pass NaN on to the forces.
  in.throttle = std::clamp(Finite(in.throttle, 0.0f), 0.0f, 1.0f);
  in.brake = std::clamp(Finite(in.brake, 0.0f), 0.0f, 1.0f);
  in.steer = std::clamp(Finite(steer, 0.0f), -1.0f, 1.0f);
  input_ = in;

  const VehicleTuning& t = native_->tuning;
  // The return speed applies when the input is centred or on the other side. With steer_ at 0.5
  // and an input of -1 the product is negative, so the wheels come back at steerReturnSpeed and,
  // once past the centre, turn on at steerSpeed.
  const bool returning = in.steer == 0.0f || in.steer * steer_ < 0.0f;
  steer_ = MoveTowards(steer_, in.steer, (returning ? t.steerReturnSpeed : t.steerSpeed) * dt);
}

void VehicleController::OnPrePhysicsStep(Engine& engine, float dt) {
  Rigidbody* rbp = body_.get();
  // Covers a Rigidbody that was added after OnEnable or replaced since.
  if (!rbp) {
    rbp = gameObject().GetComponent<Rigidbody>();
    if (!rbp) return;
    body_ = rbp;
    ConfigureBody(*rbp);
  }
  Rigidbody& rb = *rbp;
  btRigidBody* chassis = rb.native();
  // Read before the checks below, so that input and steering stay current even while the body is
  // kinematic or outside a world.
  ReadInput(engine, dt);
  if (!chassis || rb.isKinematic() || !rb.world()) {
    wheelsOnGround_ = 0;
    return;
  }

  Native& n = *native_;
  const VehicleTuning& t = n.tuning;
  // Runs on the first tick, after ApplyTuning, and when the Rigidbody has a new native body; the
  // old vehicle would still point at the previous one.
  if (n.chassis != chassis || !n.vehicle) {
    n.chassis = chassis;
    n.raycaster.world = rb.world()->native();
    n.raycaster.chassis = chassis;
    btRaycastVehicle::btVehicleTuning vt;
    vt.m_suspensionStiffness = t.suspensionStiffness;
    vt.m_suspensionCompression = t.dampingCompression;
    vt.m_suspensionDamping = t.dampingRelaxation;
    // Bullet wants this one in centimetres: 0.3 m becomes 30.
    vt.m_maxSuspensionTravelCm = t.suspensionTravel * 100.0f;
    vt.m_frictionSlip = t.frictionSlip;
    vt.m_maxSuspensionForce = t.maxSuspensionForce;
    n.vehicle = std::make_unique<btRaycastVehicle>(vt, chassis, &n.raycaster);
    // The axis indices for right, up and forward: X, Y and Z.
    n.vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelSetup& w : t.wheels) {
      // Wheel positions are relative to the object, but Bullet's chassis frame starts at the
      // centre of mass. A wheel at y = 0.3 with the centre of mass at y = -0.2 is therefore added
      // at 0.5.
      btWheelInfo& wi = n.vehicle->addWheel(Bt(w.position - t.centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            t.suspensionRestLength, t.wheelRadius, vt, w.steers);
      wi.m_rollInfluence = t.rollInfluence;
    }
    n.vehicle->resetSuspension();
    if (t.wheels.empty()) log::Warn("vehicle '{}' has no wheels", gameObject().name());
  }
  btRaycastVehicle& v = *n.vehicle;

  const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
  const btVector3 fwd = basis.getColumn(2);
  const btVector3 up = basis.getColumn(1);
  btVector3 vel = chassis->getLinearVelocity();
  float speed = vel.length();
  float fwdSpeed = vel.dot(fwd);
  const bool grounded = wheelsOnGround_ > 0;
  // Bullet stores the inverse mass, which is 0 for an immovable body; the tuning's mass avoids
  // dividing by it.
  const float mass = chassis->getInvMass() > 0.0f ? 1.0f / chassis->getInvMass() : t.mass;

  const bool nitro = handlesNitro && input_.nitro;
  const float cap = NonNegative(nitro ? nitroMaxSpeed : maxSpeed, 0.0f) / kKmh;
  const float torque = NonNegative(nitro ? nitroTorque : engineTorque, 0.0f);

  // The cap: never past it by the car's own doing; above it, shed speed steadily.
  if (grounded && fwdSpeed > 0.0f) {
    // At or below the cap, this removes whatever the last step added beyond it. Above it, the
    // limit sinks a little each tick: with a cap of 50 m/s, a last speed of 60, overCapDecel 5 and
    // dt 0.02, it is 59.9.
    const float limit = std::max(cap, lastSpeed_ - t.overCapDecel * dt);
    if (speed > limit && speed > 1e-4f) {
      vel *= limit / speed;
      chassis->setLinearVelocity(vel);
      speed = limit;
      fwdSpeed = vel.dot(fwd);
    }
  }
  // Updated in the air too, so speed gained in a fall is shed gradually after landing instead of
  // being cut to the cap at once.
  lastSpeed_ = speed;

  float engineForce = 0.0f;
  float brakeDecel = 0.0f;
  if (engineRunning_ && input_.throttle > 0.0f) {
    if (fwdSpeed < -0.5f) {
      brakeDecel = t.brakeDecel * input_.throttle;  // rolling back: stop first
    } else {
      // Full pull until just below the cap, fading out just above it; the cap
      // above holds the speed exactly at the top speed.
      const float taper = std::clamp((cap + kCapOvershoot - fwdSpeed) / (3.0f * kCapOvershoot), 0.0f, 1.0f);
      // Multiplying by mass makes torque * accelPerTorque an acceleration, so a heavier car pulls
      // away just as fast.
      engineForce = input_.throttle * torque * t.accelPerTorque * mass * taper;
    }
  }
  if (input_.brake > 0.0f) {
    if (fwdSpeed > 0.5f) {
      brakeDecel = std::max(brakeDecel, t.brakeDecel * input_.brake);
      // While rolling forward the brake wins over the throttle.
      engineForce = 0.0f;
    } else if (engineRunning_ && input_.throttle == 0.0f && -fwdSpeed < t.maxReverseSpeed / kKmh) {
      // The brake pedal doubles as reverse once the car is at 0.5 m/s or less. This needs the
      // throttle fully released; with both pedals down at that speed, the throttle's force stands.
      engineForce = -t.reverseAccel * mass * input_.brake;
    }
  }
  if (engineForce == 0.0f && brakeDecel == 0.0f) {
    // Parked cars hold still; rolling cars coast.
    const bool parked = grounded && speed < 0.6f && input_.throttle == 0.0f;
    // Both values are decelerations in m/s², turned into wheel impulses below.
    brakeDecel = parked ? 20.0f : t.rollingResistance;
    if (parked) HoldOnSlope(*chassis, v, mass);
  }

  int drivers = 0;
  for (const WheelSetup& w : t.wheels) drivers += w.drives ? 1 : 0;
  const int wheels = v.getNumWheels();
  // setBrake takes an impulse per wheel, so the deceleration is multiplied by mass and tick length
  // and shared out: 10 m/s² * 1200 kg * 0.02 s / 4 wheels = 60.
  const float brakeImpulse = wheels > 0 ? brakeDecel * mass * dt / static_cast<float>(wheels) : 0.0f;
  const float steerAngle = glm::radians(maxSteerAngleAt(speed * kKmh)) * steer_;
  for (int i = 0; i < wheels; ++i) {
    // Bullet's wheel indices match this list because the vehicle was built from the same tuning in
    // the same order.
    const WheelSetup& w = t.wheels[static_cast<std::size_t>(i)];
    // The driving wheels share the force, so the total pull is the same whether two or four of
    // them drive.
    v.applyEngineForce(w.drives && drivers > 0 ? engineForce / static_cast<float>(drivers) : 0.0f, i);
    v.setBrake(brakeImpulse, i);
    // Bullet steers about +Y, so a positive angle turns towards +X: the
    // driver's right, as the (left-handed) camera shows it.
    v.setSteeringValue(w.steers ? steerAngle : 0.0f, i);
  }

  // The slowdown grows with the square of the speed: airDrag 0.001 at 50 m/s gives 2.5 m/s².
  if (speed > 0.0f) chassis->applyCentralForce(-vel * (speed * t.airDrag * mass));

  // In the air: bring the tilt back to level, calm the spin.
  airTime_ = grounded ? 0.0f : airTime_ + dt;
  // The delay leaves short hops over bumps alone.
  if (airTime_ > t.airLevelDelay) {
    const btVector3 worldUp(0, 1, 0);
    btVector3 axis = up.cross(worldUp);
    const float s = axis.length();
    const float c = up.dot(worldUp);
    const float angle = std::atan2(s, c);
    // The cross product is the axis that turns the car's up vector to world up, and its length is
    // the sine of the tilt. Upside down that length is zero as well, so the car rolls about its
    // own forward axis; when already level no axis is needed.
    axis = s > 1e-4f ? axis / s : (c < 0.0f ? fwd : btVector3(0, 0, 0));
    // Turns back faster the larger the tilt, up to 4 rad/s: with a gain of 3, a tilt of 1 rad
    // gives 3 and a tilt of 2 rad gives 4.
    const float rate = std::min(angle * t.airLevelGain, 4.0f);
    const btVector3 w = chassis->getAngularVelocity();
    // Spin about world up is split off, so that levelling changes the tilt without steering the
    // heading; it is only damped.
    const btVector3 yaw = worldUp * w.dot(worldUp);
    btVector3 tilt = w - yaw;
    const float blend = 1.0f - std::exp(-t.airLevelRate * dt);
    tilt += (axis * rate - tilt) * blend;
    // The inner min stops the damping at zero spin; a larger product would reverse it.
    chassis->setAngularVelocity(tilt + yaw * (1.0f - std::min(1.0f, t.airYawDamping * dt)));
  }

  // Lying on its roof or side and not moving: back onto the wheels.
  const bool stuck = !grounded && speed < 1.0f && up.dot(btVector3(0, 1, 0)) < 0.3f;
  // A dot product below 0.3 means a tilt of more than about 72 degrees. The timer restarts as soon
  // as one condition fails, so the 2 s must be unbroken.
  stuckTime_ = stuck ? stuckTime_ + dt : 0.0f;
  if (autoRight && stuckTime_ > 2.0f) {
    stuckTime_ = 0.0f;
    glm::vec3 heading = Glm(fwd);
    heading.y = 0.0f;
    // A car standing on its nose or tail has almost no horizontal heading to normalize, so world
    // +Z stands in.
    if (glm::dot(heading, heading) < 1e-4f) heading = glm::vec3(0, 0, 1);
    heading = glm::normalize(heading);
    const glm::quat upright = glm::quatLookAtLH(heading, glm::vec3(0, 1, 0));
    // Cleared so that the car drops from its raised position without its old motion or spin.
    chassis->setLinearVelocity(btVector3(0, 0, 0));
    chassis->setAngularVelocity(btVector3(0, 0, 0));
    rb.Teleport(transform().position() + glm::vec3(0, 1.5f, 0), upright);
    log::Debug("vehicle '{}' put back on its wheels", gameObject().name());
  }

  // Runs after the forces, brakes and steering are set, because it uses them along with fresh
  // wheel rays to push the chassis. The contacts counted below are what the next tick sees as
  // grounded.
  v.updateVehicle(dt);
  int onGround = 0;
  for (int i = 0; i < wheels; ++i) onGround += v.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  wheelsOnGround_ = onGround;
}

void VehicleController::OnPostPhysicsStep(Engine&, float) {
  btRigidBody* chassis = body_ ? body_->native() : nullptr;
  // Skips a body that was swapped since the vehicle was built; the next tick rebuilds it.
  if (!chassis || !native_->vehicle || native_->chassis != chassis) return;
  const btVector3 vel = chassis->getLinearVelocity();
  speedKmh_ = vel.length() * kKmh;
  forwardSpeedKmh_ = vel.dot(chassis->getWorldTransform().getBasis().getColumn(2)) * kKmh;
  UpdateWheelVisuals();
}

void VehicleController::UpdateWheelVisuals() {
  btRaycastVehicle& v = *native_->vehicle;
  const VehicleTuning& t = native_->tuning;
  // The two lists may differ in length; visuals without a wheel stay where they are.
  const int wheels = std::min(v.getNumWheels(), static_cast<int>(wheelVisuals.size()));
  for (int i = 0; i < wheels; ++i) {
    btWheelInfo& wi = v.getWheelInfo(i);
    wi.m_rotation = std::fmod(wi.m_rotation, 2.0f * glm::pi<float>());  // keep it precise
    Object* o = wheelVisuals[static_cast<std::size_t>(i)].get();
    if (!o) continue;
    // The wheel hangs below its mount by the current suspension length. The centre of mass is not
    // subtracted here, because the visual is placed in the object's frame and not in Bullet's.
    const glm::vec3 local =
        t.wheels[static_cast<std::size_t>(i)].position + glm::vec3(0, -wi.m_raycastInfo.m_suspensionLength, 0);
    // The right-hand factor acts first: the wheel rolls about its axle, and then the rolled wheel
    // is steered. The other order would tip the steering axis over as the wheel rolls.
    const glm::quat spin = glm::angleAxis(wi.m_steering, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(wi.m_rotation, glm::vec3(1, 0, 0));
    if (o->parent() == &gameObject()) {
      o->transform().localPosition = local;
      o->transform().localRotation = spin;
    } else {
      const Transform& car = transform();
      // A visual that is not a direct child gets the same pose converted to world space.
      o->transform().SetPositionAndRotation(glm::vec3(car.WorldMatrix() * glm::vec4(local, 1.0f)),
                                            car.rotation() * spin);
    }
  }
}

}  // namespace skyramp
