#pragma once
// The physics system: a Bullet world behind Rigidbody and Collider components.
//
// Each fixed tick (120 Hz of game time, driven by the engine):
//   1. bodies for components enabled since the last tick are built
//   2. kinematic bodies take their objects' poses; moved static colliders and
//      teleported dynamic bodies are updated
//   3. step listeners run (the car controller), Bullet steps exactly dt
//   4. dynamic bodies write their poses back to their objects
//   5. contact pairs are diffed against the previous tick and the starts
//      (and trigger exits) are delivered to every component of both objects
//      (disabled ones too, as in common engines). A collider on a child of a
//      Rigidbody tells its own object about each collider it touches; the
//      Rigidbody's object hears once per body, however many parts touch.
// Bodies leave the world when their component is disabled or destroyed and
// when their scene unloads, so nothing points into a scene that is gone.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsTypes.hpp"

class btDiscreteDynamicsWorld;

namespace skyramp {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  // The running engine's physics world, or nullptr.
  static PhysicsWorld* Current();

  void OnFixedTick(Engine& engine, float dt) override;
  void OnSceneUnloading(Engine& engine, Scene& scene) override;

  // Closest hit along a ray; triggers are skipped unless asked for.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               const RaycastFilter& filter = {});

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);

  std::uint64_t tickCount() const;
  // Bodies in the Bullet world (static pieces, rigidbodies, trigger volumes).
  std::size_t bodyCount() const;

  // Listeners are called in the order they were added.
  void AddStepListener(PhysicsStepListener* l);
  void RemoveStepListener(PhysicsStepListener* l);

  // Builds the bodies of components enabled since the last tick.
  void Flush();

  // Component registration (called by Collider and Rigidbody).
  void Register(Collider& c);
  void Unregister(Collider& c);
  // Rebuilds a collider's shape from its current fields.
  void Refresh(Collider& c);
  void Register(Rigidbody& r);
  void Unregister(Rigidbody& r);
  void MarkShapeDirty(Rigidbody& r);
  // Re-adds a rigidbody whose kind (kinematic, dynamic) or filter changed.
  void Readd(Rigidbody& r);

  // The Bullet world, for the car controller.
  btDiscreteDynamicsWorld* native();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace skyramp
