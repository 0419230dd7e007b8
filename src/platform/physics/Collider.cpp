/*
 * Ties a collider's enabled state to its registration in the current physics world, which then
 * owns its id and body pointer; without a world the collider stays unregistered.
 */
#include "platform/physics/Collider.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace skyramp {

Rigidbody* Collider::attachedRigidbody() const {
  return body_ && body_->kind != PhysicsBody::Kind::Static ? body_->rigidbody : nullptr;
}

void Collider::Refresh() {
  if (world_) world_->Refresh(*this);
}

void Collider::DetachFromWorld() {
  world_ = nullptr;
  physicsId_ = 0;
  body_ = nullptr;
}

void Collider::OnEnable() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) {
    // Shared by all colliders, so a scene without a world logs one warning, not one per collider.
    static bool warned = false;
    if (!warned) log::Warn("collider on '{}' has no physics world to live in; add a PhysicsWorld system", gameObject().name());
    warned = true;
    return;
  }
  w->Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

}  // namespace skyramp
