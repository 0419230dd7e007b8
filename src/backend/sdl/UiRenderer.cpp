/*
 * Draws a UiDrawList with one shader program, one vertex array and a texture per batch. Render
 * copies the list, checks it, syncs the font atlas, uploads the geometry and then issues a draw
 * call for each batch that has indices, fetching image textures on demand through BindTexture.
 * SameAsLast compares a new list and the state of its textures with that copy, so a caller can
 * tell whether anything would change. The constructor, destructor and drawing methods need the GL
 * context to be current.
 */
#include "backend/sdl/UiRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "backend/sdl/Shaders.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/FontAtlas.hpp"
#include "platform/ui/UiTextures.hpp"

namespace skyramp {

namespace {

// Images get mipmaps (icons are drawn smaller than they are made); the font
// atlas does not, its glyphs would bleed into each other.
unsigned MakeTexture(GLint internalFormat, GLenum format, int w, int h, const void* pixels, bool mipmaps = false) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 pixels wide
  // would be read as 8 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // The default minifying filter expects mipmaps, and a texture without them would be incomplete,
  // so the filter has to be set in both cases.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

sdl::Result<std::unique_ptr<UiRenderer>> UiRenderer::Create() {
  using R = sdl::Result<std::unique_ptr<UiRenderer>>;
  auto p = GlProgram::Build("ui", shaders::kUiVertex, shaders::kUiFragment);
  if (!p) return R::Fail(p.error());
  return R::Ok(std::unique_ptr<UiRenderer>(new UiRenderer(p.take())));
}

UiRenderer::UiRenderer(GlProgram program) : program_(std::move(program)) {
  uScreen_ = program_.Uniform("uScreen");
  uTex_ = program_.Uniform("uTex");
  uMode_ = program_.Uniform("uMode");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records the index buffer binding, so this must come after the vertex array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalized bytes: 255 arrives in the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, white);
  // Until an atlas arrives, text samples zero coverage and stays invisible.
  const std::uint8_t none = 0;
  font_ = MakeTexture(GL_R8, GL_RED, 1, 1, &none);
}

UiRenderer::~UiRenderer() {
  for (auto& [id, img] : images_) glDeleteTextures(1, &img.texture);
  if (white_) glDeleteTextures(1, &white_);
  if (font_) glDeleteTextures(1, &font_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Images set here are marked manual and win over the image source in BindTexture. Replacing one
// leaves its id unchanged, and TexturesCurrent skips manual entries, so clearing lastValid_ is
// what makes SameAsLast notice the new pixels.
bool UiRenderer::SetImage(UiTextureId id, int width, int height, const std::uint8_t* rgba) {
  if (id <= kUiFont || width <= 0 || height <= 0 || !rgba || width > 16384 || height > 16384) {
    log::Warn("UI image {} ({}x{}) refused", id, width, height);
    return false;
  }
  RemoveImage(id);
  lastValid_ = false;
  images_[id] = ImageEntry{MakeTexture(GL_RGBA8, GL_RGBA, width, height, rgba, true), 0, true};
  warnedMissing_.erase(id);
  return true;
}

void UiRenderer::RemoveImage(UiTextureId id) {
  auto it = images_.find(id);
  if (it == images_.end()) return;
  lastValid_ = false;
  glDeleteTextures(1, &it->second.texture);
  images_.erase(it);
}

// Uploads the atlas again only when a different atlas object or a new version appears. If there is
// no atlas, or it holds fewer pixels than its size calls for, the present font texture stays in
// use.
void UiRenderer::SyncFont() {
  const FontAtlas* atlas = fontSource_ ? fontSource_() : nullptr;
  if (!atlas || atlas->width() <= 0 || atlas->height() <= 0) return;
  const auto expected = static_cast<std::size_t>(atlas->width()) * static_cast<std::size_t>(atlas->height());
  if (atlas->pixels().size() < expected) return;
  if (fontLoaded_ && atlas == fontFrom_ && atlas->version() == fontVersion_) return;
  glDeleteTextures(1, &font_);
  font_ = MakeTexture(GL_R8, GL_RED, atlas->width(), atlas->height(), atlas->pixels().data());
  fontLoaded_ = true;
  fontFrom_ = atlas;
  fontVersion_ = atlas->version();
}

// Returns the texture name for the caller to bind, and sets mode to 1 only for the font. Manual
// images come first, then the source's current version, then the last upload, and finally plain
// white. A changed version is uploaded here, in the middle of the batch loop.
unsigned UiRenderer::BindTexture(UiTextureId id, int& mode) {
  mode = 0;
  if (id == kUiWhite) return white_;
  if (id == kUiFont) {
    mode = 1;
    return font_;
  }
  auto it = images_.find(id);
  if (it != images_.end() && it->second.manual) return it->second.texture;
  const UiTexture* src = imageSource_ ? imageSource_(id) : nullptr;
  // Four bytes per pixel, so a 2x2 image must hold exactly 16 bytes; otherwise the upload would
  // read past the data or the sizes disagree.
  const bool usable = src && src->width > 0 && src->height > 0 &&
                      src->rgba.size() == static_cast<std::size_t>(src->width) * static_cast<std::size_t>(src->height) * 4;
  if (usable) {
    if (it != images_.end() && it->second.version == src->version) return it->second.texture;
    if (it != images_.end()) glDeleteTextures(1, &it->second.texture);
    const unsigned tex = MakeTexture(GL_RGBA8, GL_RGBA, src->width, src->height, src->rgba.data(), true);
    images_[id] = ImageEntry{tex, src->version, false};
    return tex;
  }
  if (it != images_.end()) return it->second.texture;  // gone from the source: keep the last upload
  // The insert succeeds only the first time, so a missing image is logged once and not every
  // frame. SetImage clears the mark.
  if (warnedMissing_.insert(id).second) log::Warn("UI image {} is not registered; drawn plain", id);
  return white_;
}

// Rejects lists that would make the GPU read outside the uploaded buffers. The sum is formed in
// size_t, so where that is 64 bits wide a large firstIndex cannot wrap round and pass.
bool UiRenderer::Valid(const UiDrawList& list) const {
  const std::size_t vcount = list.vertices.size();
  for (std::uint32_t i : list.indices)
    if (i >= vcount) return false;
  for (const UiBatch& b : list.batches)
    if (static_cast<std::size_t>(b.firstIndex) + b.indexCount > list.indices.size()) return false;
  return true;
}

namespace {

// The four-iterator form of equal also compares the lengths, so a list that is merely a prefix of
// the other does not match.
bool SameBatches(const std::vector<UiBatch>& a, const std::vector<UiBatch>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const UiBatch& x, const UiBatch& y) {
    return x.texture == y.texture && x.firstIndex == y.firstIndex && x.indexCount == y.indexCount &&
           x.clipX == y.clipX && x.clipY == y.clipY && x.clipW == y.clipW && x.clipH == y.clipH;
  });
}

// Bit for bit: a vertex that moved by any amount is a change.
bool SameVertices(const std::vector<UiVertex>& a, const std::vector<UiVertex>& b) {
  static_assert(sizeof(UiVertex) == 20, "UiVertex has no padding, so bytes compare as values");
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(UiVertex)) == 0);
}

}  // namespace

// Tells whether Render would find its textures up to date, without uploading anything. An image
// with no upload yet counts as stale, so one that is registered later gets picked up. An image
// gone from the source counts as current, because BindTexture keeps showing its last upload.
bool UiRenderer::TexturesCurrent(const UiDrawList& list) const {
  for (const UiBatch& b : list.batches) {
    if (b.texture == kUiFont) {
      const FontAtlas* atlas = fontSource_ ? fontSource_() : nullptr;
      if (!fontLoaded_ || atlas != fontFrom_ || (atlas && atlas->version() != fontVersion_)) return false;
    }
    if (b.texture < UiTextures::kFirstId) continue;
    const auto it = images_.find(b.texture);
    if (it == images_.end()) return false;
    if (it->second.manual) continue;
    const UiTexture* src = imageSource_ ? imageSource_(b.texture) : nullptr;
    if (src && src->version != it->second.version) return false;
  }
  return true;
}

// The cheap size tests run first and the texture check last. The framebuffer size is not part of
// the comparison.
bool UiRenderer::SameAsLast(const UiDrawList& list) const {
  return lastValid_ && list.width == last_.width && list.height == last_.height && list.indices == last_.indices &&
         SameBatches(list.batches, last_.batches) && SameVertices(list.vertices, last_.vertices) &&
         TexturesCurrent(list);
}

// Returns the number of draw calls. The copy is taken before the early exits, so an empty or
// refused list also becomes the one SameAsLast compares with.
int UiRenderer::Render(const UiDrawList& list, glm::ivec2 framebuffer) {
  last_.vertices.assign(list.vertices.begin(), list.vertices.end());
  last_.indices.assign(list.indices.begin(), list.indices.end());
  last_.batches.assign(list.batches.begin(), list.batches.end());
  last_.width = list.width;
  last_.height = list.height;
  lastValid_ = true;
  if (list.batches.empty() || list.indices.empty() || framebuffer.x <= 0 || framebuffer.y <= 0) return 0;
  if (!Valid(list)) {
    log::Warn("UI draw list has indices past its data; frame's UI skipped");
    return 0;
  }
  SyncFont();
  const glm::vec2 logical(list.width > 0 ? list.width : framebuffer.x, list.height > 0 ? list.height : framebuffer.y);
  // Pixels per logical unit: a 1280x720 list on a 2560x1440 framebuffer gives 2. A list without a
  // size is taken to be in pixels already.
  const glm::vec2 toPixels = glm::vec2(framebuffer) / logical;

  glBindVertexArray(vao_);
  const std::size_t vbytes = list.vertices.size() * sizeof(UiVertex);
  const std::size_t ibytes = list.indices.size() * sizeof(std::uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Growing buffers are reallocated; otherwise orphaned and refilled.
  vboBytes_ = std::max(vboBytes_, vbytes);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  iboBytes_ = std::max(iboBytes_, ibytes);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());

  glViewport(0, 0, framebuffer.x, framebuffer.y);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one, so 0.5 drawn over 0 stores 0.5; the colour factor would
  // store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(uScreen_, logical.x, logical.y);
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);

  int calls = 0;
  // No mode is -1, so the first batch drawn always sets the uniform.
  int boundMode = -1;
  for (const UiBatch& b : list.batches) {
    if (b.indexCount == 0) continue;
    if (b.clipW > 0 && b.clipH > 0) {
      // Clip rects are top-left based; GL's scissor counts from the bottom.
      const int x0 = static_cast<int>(std::floor(static_cast<float>(b.clipX) * toPixels.x));
      const int y0 = static_cast<int>(std::floor(static_cast<float>(b.clipY) * toPixels.y));
      const int x1 = static_cast<int>(std::ceil(static_cast<float>(b.clipX + b.clipW) * toPixels.x));
      const int y1 = static_cast<int>(std::ceil(static_cast<float>(b.clipY + b.clipH) * toPixels.y));
      glEnable(GL_SCISSOR_TEST);
      // Edges are rounded outwards so that no partly covered pixel is lost. At scale 2 and height
      // 1440, clipY 10 with clipH 20 gives y0 20 and y1 60, hence a scissor starting at 1380 and
      // 40 high.
      glScissor(x0, framebuffer.y - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      // A clip without width or height means no clipping, so the previous batch's scissor must be
      // switched off.
      glDisable(GL_SCISSOR_TEST);
    }
    int mode = 0;
    glBindTexture(GL_TEXTURE_2D, BindTexture(b.texture, mode));
    if (mode != boundMode) {
      glUniform1i(uMode_, mode);
      boundMode = mode;
    }
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
    ++calls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  // Depth clears obey this mask too, so it has to be on again before the next frame. Depth testing
  // and face culling stay disabled, and a later pass must enable what it needs.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return calls;
}

}  // namespace skyramp
