/*
 * Computes a mesh's bounding box and turns a finished mesh into a shared, read-only one, with ids
 * counted up from 1 so 0 stays with unfinished meshes.
 */
#include "platform/render/Mesh.hpp"

#include <atomic>

namespace skyramp {

void Mesh::RecomputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

MeshPtr Finish(Mesh&& m) {
  static std::atomic<std::uint64_t> next{1};
  m.id = next++;
  m.RecomputeBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

}  // namespace skyramp
