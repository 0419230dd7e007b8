#pragma once
// Triangle meshes built in code, shared by renderers and physics colliders.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace skyramp {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  std::uint64_t id = 0;  // unique per mesh, lets a GPU cache key on it

  void RecomputeBounds();
  std::size_t triangleCount() const { return indices.size() / 3; }
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Gives a finished mesh its id and bounds and freezes it.
MeshPtr Finish(Mesh&& m);

}  // namespace skyramp
