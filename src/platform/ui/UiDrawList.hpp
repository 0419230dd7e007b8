#pragma once
// What the UI asks a renderer to draw this frame: batched, textured, coloured
// triangles in window pixels (origin top-left). Built by the portable UI code,
// uploaded as-is by a backend, so a screen is a handful of draw calls.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace skyramp {

struct UiVertex {
  glm::vec2 pos;    // window pixels
  glm::vec2 uv;     // into the batch's texture (0,0 for the white texel)
  glm::u8vec4 color;
};

// Texture ids the backend knows: 0 = plain white, 1 = the font atlas (single
// channel coverage), larger ids = images registered by UiTextures.
using UiTextureId = std::uint32_t;
constexpr UiTextureId kUiWhite = 0;
constexpr UiTextureId kUiFont = 1;

struct UiBatch {
  UiTextureId texture = kUiWhite;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // Scissor in window pixels; w or h of 0 means no clipping.
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;
  int width = 0, height = 0;  // window size the list was built for
  // How opaque the layers that span the whole window are, together (0..1): a
  // renderer may spend less on a 3D view that barely shows through.
  float sceneCover = 0.0f;
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    sceneCover = 0.0f;
  }
};

}  // namespace skyramp
