#pragma once
// Internal: Bullet shapes for our colliders. Triangle meshes are turned into a
// BVH once per mesh and shared by every static collider that uses it.
#include <cstdint>
#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Mesh.hpp"

class btCollisionShape;

namespace skyramp {

class Collider;
struct PhysicsBody;

// A mesh's triangles and BVH in Bullet's form.
struct MeshShapeData;

class MeshShapeCache {
 public:
  // nullptr when the mesh has no usable triangle (the reason is logged).
  std::shared_ptr<MeshShapeData> Get(const MeshPtr& mesh);
  std::size_t size() const { return cache_.size(); }

 private:
  std::map<std::uint64_t, std::weak_ptr<MeshShapeData>> cache_;
};

struct ColliderShape {
  btCollisionShape* shape = nullptr;  // nullptr: nothing to collide with (the reason is logged)
  bool centred = false;               // the collider's centre offset is already inside the shape
};

// The collider's shape, with the object's scale baked in; owned by `owner`.
// `movable` shapes (on a Rigidbody) turn meshes into convex hulls. Very large
// static boxes become triangle meshes: Bullet's ray test against a convex box
// misses short rays (car wheels) on boxes hundreds of metres wide.
ColliderShape BuildColliderShape(const Collider& c, const glm::vec3& scale, bool movable, PhysicsBody& owner,
                                 MeshShapeCache& cache);

}  // namespace skyramp
