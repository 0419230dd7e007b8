/*
 * Builds the Bullet shape for one collider, with the object's scale applied and bad numbers
 * replaced by usable ones. Boxes, spheres and hulls belong to the body that asked; static triangle
 * meshes come from a cache of weak pointers and stay alive through the bodies that use them. A
 * null shape means the collider has nothing to touch with.
 */
#include "platform/physics/PhysicsShapes.hpp"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/render/MeshBuilder.hpp"

namespace skyramp {

// Bullet copies none of this: the shape reads the array, which points into the two vectors. The
// vectors must not change after the build, and the declaration order makes the shape go first on
// destruction.
struct MeshShapeData {
  std::vector<float> vertices;  // x, y, z
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

constexpr float kMinExtent = 0.005f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kLargeBoxHalfExtent = 100.0f;  // m; above it a static box is a triangle mesh

// The tolerance lets a scale with rounding error, such as 0.9999999, use the shared shape directly
// without a scaling wrapper.
bool Unscaled(const glm::vec3& s) {
  return std::fabs(s.x - 1.0f) < 1e-6f && std::fabs(s.y - 1.0f) < 1e-6f && std::fabs(s.z - 1.0f) < 1e-6f;
}

std::shared_ptr<MeshShapeData> BuildMeshData(const Mesh& mesh) {
  auto data = std::make_shared<MeshShapeData>();
  const std::size_t nv = mesh.vertices.size();
  data->vertices.reserve(nv * 3);
  for (const Vertex& v : mesh.vertices) {
    // A broken vertex becomes the origin instead of being left out, so the indices after it keep
    // their meaning. Triangles that use it are dropped below, where the original positions are
    // tested.
    const glm::vec3 p = Finite(v.position) ? v.position : glm::vec3(0.0f);
    data->vertices.insert(data->vertices.end(), {p.x, p.y, p.z});
  }
  std::size_t skipped = 0;
  // Left-over indices are ignored: 7 indices give 2 triangles.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // Must come before the cross product, which reads the vertices at these indices.
    if (a >= nv || b >= nv || c >= nv) {
      ++skipped;
      continue;
    }
    const glm::vec3 e = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                   mesh.vertices[c].position - mesh.vertices[a].position);
    // The cross product is twice the triangle's area in length, so this drops triangles below
    // about 5e-7 in area, along with non-finite ones.
    if (!Finite(e) || glm::dot(e, e) < 1e-12f) {
      ++skipped;
      continue;
    }
    data->indices.insert(data->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
  }
  if (skipped > 0) log::Warn("mesh collider: skipped {} broken or degenerate triangles", skipped);
  if (data->indices.empty()) return nullptr;

  // The pointers are taken only now that both vectors are full; an insert after this could move
  // their storage.
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
  part.m_numVertices = static_cast<int>(nv);
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
  part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
  data->array = std::make_unique<btTriangleIndexVertexArray>();
  data->array->addIndexedMesh(part, PHY_INTEGER);
  data->shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
  return data;
}

// The returned pointer stays valid when the vector grows, because the vector moves the owning
// pointers and not the shapes.
btCollisionShape* Own(PhysicsBody& owner, std::unique_ptr<btCollisionShape> s) {
  btCollisionShape* raw = s.get();
  owner.shapes.push_back(std::move(s));
  return raw;
}

btCollisionShape* ConvexHull(const Mesh& mesh, const glm::vec3& scale, PhysicsBody& owner) {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vertex& v : mesh.vertices)
    if (Finite(v.position)) {
      const glm::vec3 p = v.position * scale;
      // False puts off the bounds update, which then runs once after the last point instead of
      // once per point.
      hull->addPoint(btVector3(p.x, p.y, p.z), false);
    }
  // Fewer than 4 points cannot enclose a volume.
  if (hull->getNumPoints() < 4) return nullptr;
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  return Own(owner, std::move(hull));
}

}  // namespace

// A mesh with id 0 is not cached and is rebuilt on each call. For other ids the first build is
// reused while some body holds it, so changed vertices under the same id are not picked up until
// then.
std::shared_ptr<MeshShapeData> MeshShapeCache::Get(const MeshPtr& mesh) {
  if (!mesh) return nullptr;
  if (mesh->id != 0) {
    auto it = cache_.find(mesh->id);
    if (it != cache_.end()) {
      if (auto alive = it->second.lock()) return alive;
    }
  }
  auto data = BuildMeshData(*mesh);
  if (!data) return nullptr;
  if (mesh->id != 0) {
    // Drop entries whose bodies are all gone before adding one.
    std::erase_if(cache_, [](const auto& kv) { return kv.second.expired(); });
    cache_[mesh->id] = data;
  }
  return data;
}

ColliderShape BuildColliderShape(const Collider& c, const glm::vec3& scaleIn, bool movable, PhysicsBody& owner,
                                 MeshShapeCache& cache) {
  // A negative scale counts by its size, -2 as 2; a non-finite one falls back to 1.
  const glm::vec3 scale = Finite(scaleIn) ? glm::abs(scaleIn) : glm::vec3(1.0f);
  const std::string& name = c.gameObject().name();
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      glm::vec3 half = Finite(box.size) ? glm::abs(box.size) * scale * 0.5f : glm::vec3(0.5f);
      // Gives flat boxes some thickness: size (10, 0, 10) at scale 1 becomes half extents (5,
      // 0.005, 5), and the margin below then shrinks to 0.0025 to fit inside.
      half = glm::max(half, glm::vec3(kMinExtent));
      const float largest = std::max({half.x, half.y, half.z});
      // A static floor 300 wide has a half extent of 150 and takes this path; triggers and moving
      // boxes stay convex. The centre is baked into the vertices, hence the true in the result.
      if (!movable && !c.isTrigger && largest > kLargeBoxHalfExtent) {
        Mesh m;
        MeshBuilder::Append(m, MeshBuilder::Box(half * 2.0f), glm::translate(glm::mat4(1.0f), c.center * scale));
        auto data = BuildMeshData(m);
        if (!data) return {};
        owner.meshes.push_back(data);
        return {data->shape.get(), true};
      }
      auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
      const float smallest = std::min({half.x, half.y, half.z});
      shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
      return {Own(owner, std::move(shape)), false};
    }
    case Collider::Shape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      float r = std::isfinite(sphere.radius) ? std::fabs(sphere.radius) : 0.5f;
      // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2, 3)
      // gives 1.5.
      r = std::max(r * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      return {Own(owner, std::make_unique<btSphereShape>(r)), false};
    }
    case Collider::Shape::Mesh: {
      const auto& mc = static_cast<const MeshCollider&>(c);
      if (!mc.mesh || mc.mesh->triangleCount() == 0) {
        log::Warn("mesh collider on '{}' has no mesh; it collides with nothing", name);
        return {};
      }
      if (movable) return {ConvexHull(*mc.mesh, scale, owner), true};
      auto data = cache.Get(mc.mesh);
      if (!data) {
        log::Warn("mesh collider on '{}' has no usable triangle; it collides with nothing", name);
        return {};
      }
      // The body shares ownership of the BVH, since the pointer returned below does not keep it
      // alive.
      owner.meshes.push_back(data);
      if (Unscaled(scale)) return {data->shape.get(), true};
      // The wrapper adds only a scale, so objects of different sizes share one BVH.
      return {Own(owner, std::make_unique<btScaledBvhTriangleMeshShape>(data->shape.get(),
                                                                       btVector3(scale.x, scale.y, scale.z))),
              true};
    }
  }
  return {};
}

}  // namespace skyramp
