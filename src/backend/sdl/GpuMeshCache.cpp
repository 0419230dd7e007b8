/*
 * Uploads meshes on demand and hands out their GL handles for drawing. Get finds or creates an
 * entry and stamps it with the caller's frame number; Sweep compares those stamps with the current
 * frame to drop old entries. Entries hold plain handles, so erasing one without Free would leak
 * its buffers. Uploading and freeing both need the GL context to be current.
 */
#include "backend/sdl/GpuMeshCache.hpp"

#include <epoxy/gl.h>

#include <cstddef>
#include <limits>

#include "platform/core/Log.hpp"

namespace skyramp {

GpuMeshCache::~GpuMeshCache() { Clear(); }

const GpuMesh* GpuMeshCache::Get(const MeshPtr& mesh, std::uint64_t frame) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  // Meshes that never went through Finish() have id 0; their address keys them
  // instead (the weak pointer check below catches a reused address).
  const std::uint64_t key =
      mesh->id != 0 ? mesh->id : (reinterpret_cast<std::uintptr_t>(mesh.get()) | (1ull << 63));
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // An expired pointer locks to null, which differs from mesh, so a new mesh at an old address
    // is uploaded afresh.
    if (it->second.mesh.lock() == mesh) {
      it->second.lastUsed = frame;
      return &it->second.gpu;
    }
    Free(it->second.gpu);
    entries_.erase(it);
  }
  if (mesh->vertices.size() > std::numeric_limits<std::uint32_t>::max() ||
      mesh->indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    log::Warn("mesh {} too large to draw", mesh->id);
    return nullptr;
  }
  Entry e{mesh, Upload(*mesh), frame};
  ++uploads_;
  // The map does not move its elements when it grows, so the pointer holds until this entry is
  // erased.
  return &entries_.emplace(key, e).first->second.gpu;
}

GpuMesh GpuMeshCache::Upload(const Mesh& m) {
  // Indices past the vertex array would read out of bounds on the GPU; such a
  // mesh is a builder bug, so it is drawn without the bad triangles.
  std::vector<std::uint32_t> checked;
  // Points at the mesh's own list, sparing a copy unless a bad index turns up.
  const std::vector<std::uint32_t>* indices = &m.indices;
  const auto vcount = static_cast<std::uint32_t>(m.vertices.size());
  for (std::uint32_t i : m.indices)
    if (i >= vcount) {
      log::Warn("mesh {} has indices past its {} vertices; dropping those triangles", m.id, vcount);
      // With 4 vertices, indices 0 1 2 0 2 7 become 0 1 2.
      for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (m.indices[t] < vcount && m.indices[t + 1] < vcount && m.indices[t + 2] < vcount)
          checked.insert(checked.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
      indices = &checked;
      break;
    }

  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  // The vertex array records the index buffer and attribute bindings, so it must be bound before
  // them.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(std::uint32_t)),
               indices->data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  // Rounds down to whole triangles: 8 indices draw 6.
  g.indexCount = static_cast<int>(indices->size() / 3 * 3);
  return g;
}

void GpuMeshCache::Free(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  // Cleared handles make a second Free harmless.
  g = GpuMesh{};
}

void GpuMeshCache::Sweep(std::uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    // The first comparison keeps the unsigned subtraction from wrapping. An entry last used at
    // frame 100 survives frame 400 and goes at 401.
    const bool stale = e.mesh.expired() || (frame > e.lastUsed && frame - e.lastUsed > kKeepFrames);
    if (stale) {
      Free(e.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::Clear() {
  for (auto& [key, e] : entries_) Free(e.gpu);
  entries_.clear();
}

}  // namespace skyramp
