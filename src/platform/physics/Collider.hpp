#pragma once
// Collision shapes on objects. A collider under an object with a Rigidbody (on
// itself or an ancestor) becomes part of that body; several of them form one
// compound body. A collider with no Rigidbody above it is static world
// geometry; moving its object moves it (checked once per frame).
//
// Shape fields (size, center, isTrigger, mesh...) are read when the collider is
// enabled; after changing them on a live collider call Refresh().
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/render/Mesh.hpp"

namespace skyramp {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Mesh };

  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's space (ignored by MeshCollider)
  float friction = 0.6f;
  float restitution = 0.0f;

  virtual Shape shape() const = 0;

  // The Rigidbody this collider is part of (nullptr for static geometry or
  // before the first physics tick).
  Rigidbody* attachedRigidbody() const;
  // Re-reads the shape fields.
  void Refresh();

  // Physics-world internals.
  std::uint64_t physicsId() const { return physicsId_; }
  PhysicsBody* physicsBody() const { return body_; }
  void SetPhysicsBody(PhysicsBody* b) { body_ = b; }
  void DetachFromWorld();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  std::uint64_t physicsId_ = 0;
  PhysicsBody* body_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& s, const glm::vec3& c = glm::vec3(0.0f)) : size(s) { center = c; }
  glm::vec3 size{1.0f};
  Shape shape() const override { return Shape::Box; }
};

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float r) : radius(r) {}
  float radius = 0.5f;
  Shape shape() const override { return Shape::Sphere; }
};

// A triangle mesh. As static geometry it is an exact BVH mesh (tracks, ramps);
// on a moving Rigidbody it is replaced by the convex hull of its vertices.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  explicit MeshCollider(MeshPtr m) : mesh(std::move(m)) {}
  MeshPtr mesh;
  Shape shape() const override { return Shape::Mesh; }
};

}  // namespace skyramp
