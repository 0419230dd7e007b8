#pragma once
// Turns the UI trees into one UiDrawList for a window size: every active root
// canvas in order, each widget as triangles in window pixels.
//
// Batching: a new batch starts only when the texture or the clip rect changes.
// Solid and rounded shapes use the font atlas's solid block (kUiFont), so they
// batch with text; only sprites (UiTextures ids) switch textures. A screen of
// buttons and labels is one batch per scroll-list clip plus one per run of
// sprites.
//
// Budget: after the first frames have grown the buffers, building a frame
// allocates nothing (the draw list, the tree snapshot and the scratch
// polygons keep their capacity; text layouts are cached per widget).
//
// Colours are straight (not premultiplied) alpha.
#include "platform/ui/UiDrawList.hpp"
#include "platform/ui/UiGeometry.hpp"
#include "platform/ui/UiTree.hpp"

namespace skyramp {

class Engine;
class Image;
class Text;

class UiPainter {
 public:
  // Soft one-pixel edges on rounded, radial and rotated shapes.
  bool antiAlias = true;

  void Build(const Engine& engine, int windowW, int windowH, UiDrawList& out);
  // The snapshot the last Build drew.
  const UiTree& tree() const { return tree_; }

 private:
  struct Clip {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Clip&) const = default;
  };

  void PaintImage(const UiNode& n, const Image& img, float scale, const Clip& clip);
  void PaintText(const UiNode& n, const Text& txt, float scale, const Clip& clip);
  void UseBatch(UiTextureId texture, const Clip& clip);
  // A polygon in layout coordinates that is convex, or star-shaped about its
  // first point, drawn as a fan from it; uv per point across `rect`, or the
  // solid texel when solid.
  void EmitFan(const uigeom::Polygon& pts, const UiNode& n, float scale, const UiRect& rect, bool solid,
                  glm::u8vec4 color, bool aa);
  // Counts the axis-aligned quad just emitted into sceneCover when it spans
  // the whole window.
  void AddCover(std::uint8_t alpha, std::uint8_t textureMinAlpha);
  void EmitQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const UiNode& n, float scale,
                glm::u8vec4 color);

  UiTree tree_;
  UiDrawList* out_ = nullptr;
  glm::vec2 solidUv_{0.0f};
  uigeom::Polygon shape_, scratch_, pieces_[2];
  std::vector<glm::vec2> screen_;
  std::vector<glm::vec2> uvs_;
};

// Convenience for backends: one painter per process.
void BuildDrawList(const Engine& engine, int windowW, int windowH, UiDrawList& out);

}  // namespace skyramp
