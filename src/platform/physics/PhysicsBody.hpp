#pragma once
// Internal to platform/physics and platform/vehicle: one collision object in
// the Bullet world and what it stands for. Bullet types are only declared here.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btCollisionShape;
class btRigidBody;

namespace skyramp {

class Object;
class Rigidbody;
struct MeshShapeData;

// Collision filter groups. Static and kinematic bodies never pair with each
// other, except through triggers; everything pairs with dynamic bodies.
namespace physics_group {
inline constexpr int kDynamic = 1;
inline constexpr int kStatic = 2;
inline constexpr int kKinematic = 4;
inline constexpr int kStaticTrigger = 8;
inline constexpr int kMovingTrigger = 16;
}  // namespace physics_group

struct PhysicsBody {
  enum class Kind : std::uint8_t {
    Static,           // one static collider (world geometry or a trigger volume)
    Rigid,            // a Rigidbody and the solid colliders below it
    AttachedTrigger,  // a trigger collider riding on a Rigidbody
  };

  PhysicsBody();
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  Kind kind = Kind::Static;
  std::uint64_t serial = 0;       // unique per body in its world
  std::uint64_t ownerSerial = 0;  // the rigid body this one is or rides on; 0 for static pieces
  Object* object = nullptr;         // where the pose comes from (or goes to, for dynamic rigid bodies)
  Rigidbody* rigidbody = nullptr;   // Rigid: the owner; AttachedTrigger: the body it rides on
  std::vector<std::uint64_t> colliderIds;       // child shape index -> collider id, 0 once removed
  std::vector<std::uint64_t> attachedTriggers;  // Rigid: trigger colliders riding on it
  bool trigger = false;
  int group = 0;
  int mask = 0;
  bool inWorld = false;

  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> root;  // the compound, when there is one
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::shared_ptr<MeshShapeData>> meshes;

  // The pose last exchanged with the object (teleport and move detection).
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // The collider a contact or ray hit on child shape `index` belongs to.
  std::uint64_t ColliderAt(int index) const {
    if (colliderIds.size() == 1) return colliderIds.front();
    if (index < 0 || static_cast<std::size_t>(index) >= colliderIds.size()) return 0;
    return colliderIds[static_cast<std::size_t>(index)];
  }
};

}  // namespace skyramp
