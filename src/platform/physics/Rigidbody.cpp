/*
 * Keeps a component's mass, damping and motion settings and pushes them into a Bullet rigid body
 * that may not exist yet. Enabling registers with the physics world, and Bind later attaches the
 * native body, applies the stored settings and replays motion requested in the meantime. Setters
 * store the value first and then reapply settings if a body is bound, while motion calls first ask
 * the world to build the body and fall back to pending values. Changes of shape or kind go through
 * the world instead.
 */
#include "platform/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/BulletMath.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace skyramp {

namespace {

// Returns true when the vector is rejected, so callers bail out before any state changes. A single
// NaN or infinity would otherwise spread through the body's velocity and pose.
bool Refuse(const glm::vec3& v, const char* what) {
  if (Finite(v)) return false;
  log::Warn("rigidbody: {} must be finite; ignored", what);
  return true;
}

}  // namespace

void Rigidbody::OnEnable() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) {
    // One flag serves all rigidbodies, so a scene full of them logs this once per run.
    static bool warned = false;
    if (!warned) log::Warn("rigidbody on '{}' has no physics world to live in; add a PhysicsWorld system", gameObject().name());
    warned = true;
    return;
  }
  w->Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

// Settings must go in before pending motion: Bullet scales forces and torques by the body's linear
// and angular factors as they are applied, so a frozen rotation has to be in place first.
void Rigidbody::Bind(PhysicsBody* body, btRigidBody* native) {
  body_ = body;
  native_ = native;
  if (native_) {
    ApplySettings();
    ApplyPendingMotion();
  }
}

// Only drops the pointers. Afterwards setters just store their values, motion calls go to the
// pending fields and OnDisable has nothing to unregister.
void Rigidbody::DetachFromWorld() {
  world_ = nullptr;
  body_ = nullptr;
  native_ = nullptr;
}

// Flushing lets a velocity or force set right after enabling reach a real body without waiting for
// the next tick. With no world, native_ stays null and callers use the pending values.
void Rigidbody::EnsureBody() const {
  if (!native_ && world_) world_->Flush();
}

// Rewrites the full set of body properties from the fields, so it can be called after any single
// change. Without a body it does nothing, because Bind calls it later.
void Rigidbody::ApplySettings() {
  if (!native_) return;
  btRigidBody& b = *native_;
  int flags = b.getCollisionFlags();
  if (kinematic_) {
    b.setMassProps(0.0f, btVector3(0, 0, 0));  // marks it static; the flags below fix that
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.forceActivationState(DISABLE_DEACTIVATION);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
    inertia = inertia * Bt(inertiaScale_);
    b.setMassProps(mass_, inertia);
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    b.setCollisionFlags(flags);
    // Forced because Bullet's plain setActivationState won't leave DISABLE_DEACTIVATION, which
    // would keep a formerly kinematic body from ever sleeping.
    b.forceActivationState(allowSleep_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    b.setDeactivationTime(0.0f);
  }
  b.setDamping(std::clamp(drag_, 0.0f, 1.0f), std::clamp(angularDrag_, 0.0f, 1.0f));
  b.setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
  // A zero angular factor blocks new torque but leaves existing spin, so that is cleared here.
  if (freezeRotation_) b.setAngularVelocity(btVector3(0, 0, 0));
  // Must follow setMassProps, since Bullet turns this acceleration into a force using the current
  // mass. The flag keeps the world from overwriting the body's own gravity.
  if (useGravity_ && world_) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(Bt(world_->gravity()));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  if (ccd_) {
    btVector3 lo, hi;
    b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // Sized from the thinnest side of the unrotated bounds: a 2 x 1 x 4 box gives half = 0.5, a
    // motion threshold of 0.25 and a swept radius of 0.4. A threshold of 0 turns the sweep off.
    const float half = std::max(0.01f, 0.5f * std::min({size.x(), size.y(), size.z()}));
    b.setCcdMotionThreshold(half * 0.5f);
    b.setCcdSweptSphereRadius(half * 0.8f);
  } else {
    b.setCcdMotionThreshold(0.0f);
  }
  b.updateInertiaTensor();
}

void Rigidbody::ApplyPendingMotion() {
  if (!native_) return;
  if (!kinematic_) {
    native_->setLinearVelocity(Bt(pendingVelocity_));
    native_->setAngularVelocity(freezeRotation_ ? btVector3(0, 0, 0) : Bt(pendingAngular_));
    native_->applyCentralForce(Bt(pendingForce_));
    native_->applyTorque(Bt(pendingTorque_));
  }
  // Cleared even for kinematic bodies, which discard the requests, so a later Bind can't replay
  // old motion.
  pendingVelocity_ = pendingAngular_ = pendingForce_ = pendingTorque_ = glm::vec3(0.0f);
}

void Rigidbody::SetMass(float kg) {
  // Mass must stay above zero because AddForce divides by it and Bullet treats zero mass as
  // static.
  if (!std::isfinite(kg) || kg <= 0.0f) {
    log::Warn("rigidbody mass {} refused; keeping {}", kg, mass_);
    return;
  }
  mass_ = kg;
  ApplySettings();
}

void Rigidbody::SetKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  if (!native_) return;
  native_->setLinearVelocity(btVector3(0, 0, 0));
  native_->setAngularVelocity(btVector3(0, 0, 0));
  native_->clearForces();
  // Switching kind needs the body re-added to the world, not just new settings.
  if (world_) world_->Readd(*this);
}

void Rigidbody::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  ApplySettings();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplySettings();
}

void Rigidbody::SetDrag(float d) {
  drag_ = std::isfinite(d) ? std::clamp(d, 0.0f, 1.0f) : 0.0f;
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::isfinite(d) ? std::clamp(d, 0.0f, 1.0f) : 0.05f;
  ApplySettings();
}

void Rigidbody::SetContinuousCollision(bool on) {
  ccd_ = on;
  ApplySettings();
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  if (Refuse(local, "centre of mass")) return;
  com_ = local;
  // Bullet places a body's origin at its centre of mass, so moving the centre affects the shape
  // and not only the mass properties.
  if (world_) world_->MarkShapeDirty(*this);
}

void Rigidbody::SetInertiaScale(const glm::vec3& s) {
  if (Refuse(s, "inertia scale")) return;
  // The floor matters because Bullet reads zero inertia as unable to turn about that axis. For
  // example, (-2, 0, 1) becomes (2, 0.001, 1).
  inertiaScale_ = glm::max(glm::abs(s), glm::vec3(1e-3f));
  ApplySettings();
}

void Rigidbody::SetAllowSleep(bool on) {
  allowSleep_ = on;
  ApplySettings();
}

glm::vec3 Rigidbody::velocity() const {
  EnsureBody();
  return native_ ? Glm(native_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (Refuse(v, "velocity")) return;
  EnsureBody();
  if (!native_) {
    pendingVelocity_ = v;
  } else if (!kinematic_) {
    native_->setLinearVelocity(Bt(v));
    native_->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  EnsureBody();
  return native_ ? Glm(native_->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (Refuse(w, "angular velocity")) return;
  EnsureBody();
  if (!native_) {
    // Setting angular velocity directly bypasses the angular factor, so frozen rotation is checked
    // by hand here and below.
    pendingAngular_ = freezeRotation_ ? glm::vec3(0.0f) : w;
  } else if (!kinematic_ && !freezeRotation_) {
    native_->setAngularVelocity(Bt(w));
    native_->activate(true);
  }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (Refuse(f, "force")) return;
  EnsureBody();
  if (kinematic_) return;
  // Acceleration ignores mass by scaling up: 3 on a 1000 kg body becomes a force of 3000.
  const glm::vec3 scaled = (mode == ForceMode::Acceleration) ? f * mass_ : f;
  if (!native_) {
    if (mode == ForceMode::Impulse) {
      // Before a body exists, impulses are folded into velocity using the mass at this moment: 500
      // on 1000 kg adds 0.5.
      pendingVelocity_ += f / mass_;
    } else if (mode == ForceMode::VelocityChange) {
      pendingVelocity_ += f;
    } else {
      pendingForce_ += scaled;
    }
    return;
  }
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: native_->applyCentralForce(Bt(scaled)); break;
    case ForceMode::Impulse: native_->applyCentralImpulse(Bt(f)); break;
    case ForceMode::VelocityChange: native_->setLinearVelocity(native_->getLinearVelocity() + Bt(f)); break;
  }
  // Bullet's force and velocity calls don't wake a sleeping body, and one left asleep would not
  // move.
  native_->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
  if (Refuse(f, "force") || Refuse(worldPoint, "force position")) return;
  EnsureBody();
  if (!native_) {
    AddForce(f, mode);
    return;
  }
  if (kinematic_) return;
  // Bullet expects the offset from the centre of mass in world axes, and derives the torque from
  // it.
  const btVector3 rel = Bt(worldPoint) - native_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: native_->applyForce(Bt(f), rel); break;
    case ForceMode::Acceleration: native_->applyForce(Bt(f * mass_), rel); break;
    case ForceMode::Impulse: native_->applyImpulse(Bt(f), rel); break;
    // Multiplying by mass makes the centre's speed change by f whatever the mass, while the offset
    // still adds spin.
    case ForceMode::VelocityChange: native_->applyImpulse(Bt(f * mass_), rel); break;
  }
  native_->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (Refuse(t, "torque")) return;
  EnsureBody();
  if (kinematic_ || freezeRotation_) return;
  if (!native_) {
    if (mode == ForceMode::VelocityChange) {
      pendingAngular_ += t;
    } else if (mode == ForceMode::Force) {
      pendingTorque_ += t;
    }
    return;
  }
  switch (mode) {
    case ForceMode::Force: native_->applyTorque(Bt(t)); break;
    case ForceMode::Acceleration: {
      // Torque is inertia times angular acceleration, and Bullet stores only the inverse world
      // tensor, so it is inverted back.
      const btMatrix3x3 inertia = native_->getInvInertiaTensorWorld().inverse();
      native_->applyTorque(inertia * Bt(t));
      break;
    }
    case ForceMode::Impulse: native_->applyTorqueImpulse(Bt(t)); break;
    case ForceMode::VelocityChange: native_->setAngularVelocity(native_->getAngularVelocity() + Bt(t)); break;
  }
  native_->activate(true);
}

// Velocity is kept. Without a body only the transform moves.
void Rigidbody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
  if (Refuse(position, "position")) return;
  const glm::quat q = glm::normalize(rotation);
  transform().SetPositionAndRotation(position, q);
  if (!native_ || !body_) return;
  // The native pose sits at the centre of mass, not the object's origin: position (0, 1, 0) with
  // com_ (0, -0.5, 0) and no rotation gives (0, 0.5, 0).
  const glm::vec3 com = position + q * com_;
  const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), Bt(com));
  native_->setWorldTransform(pose);
  // Without this, Bullet's interpolation would still start from the old place.
  native_->setInterpolationWorldTransform(pose);
  native_->activate(true);
  // Keeps the body's record of its object's pose in step with the transform set above.
  body_->lastPosition = position;
  body_->lastRotation = q;
}

bool Rigidbody::isSleeping() const { return native_ && native_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (native_) native_->activate(true);
}

// Gives the same point with or without a body, and does not force one to be built.
glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (native_) return Glm(native_->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * com_;
}

void Rigidbody::RefreshShape() {
  if (world_) world_->MarkShapeDirty(*this);
}

}  // namespace skyramp
