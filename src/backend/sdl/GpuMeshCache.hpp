#pragma once
// Meshes on the GPU, uploaded the first time they are drawn and keyed by
// Mesh::id. An entry holds its mesh weakly: once the mesh is gone (its scene
// was unloaded), or it has not been drawn for a while, the buffers are freed.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.hpp"

namespace skyramp {

struct GpuMesh {
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ibo = 0;
  int indexCount = 0;
};

class GpuMeshCache {
 public:
  // Frames an unused entry is kept before it is freed.
  static constexpr std::uint64_t kKeepFrames = 300;

  GpuMeshCache() = default;
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();

  // The GPU copy of a mesh, uploading it when needed; nullptr for an empty mesh.
  const GpuMesh* Get(const MeshPtr& mesh, std::uint64_t frame);
  // Frees entries whose mesh is gone or unused since kKeepFrames.
  void Sweep(std::uint64_t frame);
  void Clear();

  std::size_t size() const { return entries_.size(); }
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GpuMesh gpu;
    std::uint64_t lastUsed = 0;
  };
  static GpuMesh Upload(const Mesh& m);
  static void Free(GpuMesh& g);

  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t uploads_ = 0;
};

}  // namespace skyramp
