#pragma once
// Small value types shared by the physics components and their users.
#include <glm/glm.hpp>

namespace skyramp {

class Collider;
class Engine;
class Object;
class Rigidbody;

// How AddForce / AddTorque interpret their vector.
enum class ForceMode {
  Force,           // newtons, spread over the next tick
  Acceleration,    // m/s², spread over the next tick, mass ignored
  Impulse,         // N·s, applied at once
  VelocityChange,  // m/s, applied at once, mass ignored
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;    // valid until the collider is disabled or destroyed
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Object* object = nullptr;        // the collider's object
};

struct RaycastFilter {
  // Everything on this object and below it is skipped (a camera ignores its car).
  const Object* ignore = nullptr;
  bool hitTriggers = false;
};

// Code that must run at the fixed physics rate, right before and after each
// Bullet step (the car controller applies its forces here).
class PhysicsStepListener {
 public:
  virtual void OnPrePhysicsStep(Engine&, float /*dt*/) {}
  virtual void OnPostPhysicsStep(Engine&, float /*dt*/) {}

 protected:
  ~PhysicsStepListener() = default;
};

}  // namespace skyramp
