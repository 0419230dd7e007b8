#pragma once
// A simulated body. Its shape is made of the colliders on its object and on
// child objects (a compound). Dynamic bodies move by physics and write their
// pose back to the object after each tick; kinematic bodies follow their
// object's transform and push dynamic bodies out of the way.
//
// Every setter may be called at any time: before the body exists the value is
// kept and applied when it is created (at the next physics tick).
// Setting the object's transform of a dynamic body teleports it (velocity kept).
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/physics/PhysicsTypes.hpp"

class btRigidBody;

namespace skyramp {

class PhysicsWorld;
struct PhysicsBody;

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  explicit Rigidbody(float massKg) : mass_(massKg) {}

  float mass() const { return mass_; }
  void SetMass(float kg);  // non-positive or non-finite values are refused

  bool isKinematic() const { return kinematic_; }
  // Switching to kinematic stops the body (its velocity is then the one of
  // its object's movement); switching back makes it fall from rest.
  void SetKinematic(bool on);

  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);

  // Velocity damping per second, 0 none .. 1 strong (as Bullet's damping).
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);

  // Continuous collision for fast bodies, so they cannot pass through thin walls.
  bool continuousCollision() const { return ccd_; }
  void SetContinuousCollision(bool on);

  // Centre of mass in the object's space (a car lowers it for stability).
  glm::vec3 centerOfMass() const { return com_; }
  void SetCenterOfMass(const glm::vec3& local);
  // Multiplies the inertia computed from the shape, per local axis.
  glm::vec3 inertiaScale() const { return inertiaScale_; }
  void SetInertiaScale(const glm::vec3& s);

  bool allowSleep() const { return allowSleep_; }
  void SetAllowSleep(bool on);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(const glm::vec3& w);

  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

  // Moves the body and its object at once (no sweep), keeping its velocity.
  void Teleport(const glm::vec3& position, const glm::quat& rotation);

  bool isSleeping() const;
  void WakeUp();

  glm::vec3 worldCenterOfMass() const;
  // Whether the body exists in the physics world yet.
  bool hasBody() const { return native_ != nullptr; }

  // Rebuilds the compound shape (after moving child colliders).
  void RefreshShape();

  // Physics-world internals.
  btRigidBody* native() const { return native_; }
  PhysicsBody* physicsBody() const { return body_; }
  PhysicsWorld* world() const { return world_; }
  bool registeredIn(const PhysicsWorld* w) const { return world_ == w && w != nullptr; }
  void Bind(PhysicsBody* body, btRigidBody* native);
  void DetachFromWorld();
  // Applies every setting kept on the component to the native body.
  void ApplySettings();
  // Values set before the body existed, handed over at creation.
  void ApplyPendingMotion();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  friend class PhysicsWorld;
  // Builds the body now if it is still waiting for the next tick.
  void EnsureBody() const;

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool freezeRotation_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool ccd_ = false;
  bool allowSleep_ = true;
  glm::vec3 com_{0.0f};
  glm::vec3 inertiaScale_{1.0f};

  // Kept until the body exists.
  glm::vec3 pendingVelocity_{0.0f};
  glm::vec3 pendingAngular_{0.0f};
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingTorque_{0.0f};

  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;
  btRigidBody* native_ = nullptr;
};

}  // namespace skyramp
