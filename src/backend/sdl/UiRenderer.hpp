#pragma once
// Draws a UiDrawList over the 3D view: one dynamic vertex/index buffer upload
// per frame, one draw call per batch with its clip rectangle as the scissor,
// straight alpha blending. Textures: 0 plain white, 1 the font atlas (single
// channel coverage, re-uploaded when its version changes), larger ids RGBA
// images from the image source (re-uploaded when their version changes) or
// given to SetImage.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "backend/sdl/GlProgram.hpp"
#include "backend/sdl/Result.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace skyramp {

class FontAtlas;
struct UiTexture;

class UiRenderer {
 public:
  using FontSource = std::function<const FontAtlas*()>;
  using ImageSource = std::function<const UiTexture*(UiTextureId)>;

  static sdl::Result<std::unique_ptr<UiRenderer>> Create();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // Where the font atlas comes from; without one, text draws nothing.
  void SetFontSource(FontSource source) { fontSource_ = std::move(source); }
  // Where images not given to SetImage come from (the UI's texture registry).
  void SetImageSource(ImageSource source) { imageSource_ = std::move(source); }
  // Uploads an RGBA image (rows top first) under an id above kUiFont; it
  // replaces an older one and wins over the image source.
  bool SetImage(UiTextureId id, int width, int height, const std::uint8_t* rgba);
  void RemoveImage(UiTextureId id);
  bool HasImage(UiTextureId id) const { return images_.count(id) != 0; }

  // Draws into the bound framebuffer of `framebuffer` pixels. The list's own
  // size maps onto it (they differ on high-density screens). Returns the
  // number of draw calls.
  int Render(const UiDrawList& list, glm::ivec2 framebuffer);
  // True when drawing `list` now would give the same pixels as the last
  // Render: the same triangles, and no texture they use has changed since.
  bool SameAsLast(const UiDrawList& list) const;

 private:
  explicit UiRenderer(GlProgram program);
  unsigned BindTexture(UiTextureId id, int& mode);
  void SyncFont();
  bool Valid(const UiDrawList& list) const;
  bool TexturesCurrent(const UiDrawList& list) const;

  GlProgram program_;
  int uScreen_ = -1, uTex_ = -1, uMode_ = -1;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t vboBytes_ = 0, iboBytes_ = 0;
  unsigned white_ = 0;
  unsigned font_ = 0;
  std::uint64_t fontVersion_ = 0;
  bool fontLoaded_ = false;
  const FontAtlas* fontFrom_ = nullptr;
  FontSource fontSource_;
  ImageSource imageSource_;
  struct ImageEntry {
    unsigned texture = 0;
    std::uint64_t version = 0;
    bool manual = false;  // from SetImage, not the source
  };
  std::unordered_map<UiTextureId, ImageEntry> images_;
  std::unordered_set<UiTextureId> warnedMissing_;
  UiDrawList last_;  // what Render drew last; keeps its capacity
  bool lastValid_ = false;
};

}  // namespace skyramp
