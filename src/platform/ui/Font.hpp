#pragma once
// One TrueType face: metrics for layout and the glyphs baked into the shared
// atlas. Sizes are em sizes in canvas units; measuring uses the face's own
// metrics (not the baked bitmaps), so a text measures the same at every window
// size and headless. A face that failed to load still measures, with rough
// metrics, and draws nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace skyramp {

class FontAtlas;

struct GlyphQuad {
  glm::vec2 p0{0.0f}, p1{0.0f};    // canvas units, top-left and bottom-right
  glm::vec2 uv0{0.0f}, uv1{0.0f};  // into the atlas
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // False, with the reason in error(), when the file is missing or not a font.
  bool LoadFile(const std::string& path);
  bool LoadMemory(std::vector<std::uint8_t> bytes, const std::string& label);
  bool loaded() const;
  const std::string& error() const;

  float Ascent(float size) const;
  float Descent(float size) const;  // positive, below the baseline
  float LineHeight(float size) const;
  // Advance of the codepoint as drawn (see Resolve).
  float Advance(std::uint32_t cp, float size) const;
  float Kerning(std::uint32_t a, std::uint32_t b, float size) const;
  // The codepoint actually drawn: itself if baked, else U+FFFD or '?'.
  std::uint32_t Resolve(std::uint32_t cp) const;
  bool HasGlyph(std::uint32_t cp) const;

  // The glyph's quad with the pen on the baseline at `pen`, using the baked
  // size best for `pixelSize` (the size on screen). False for blank glyphs.
  bool Quad(std::uint32_t cp, float size, float pixelSize, glm::vec2 pen, const FontAtlas& atlas,
            GlyphQuad& out) const;
  const std::vector<float>& bakedSizes() const;

  // Packs each loaded font's glyph set at each size into one atlas, growing the
  // atlas until everything fits. False when nothing could be baked.
  static bool Bake(std::span<Font* const> fonts, std::span<const float> sizes, FontAtlas& atlas);
  // The glyphs baked: Latin-1 plus a few typographic marks and symbols.
  static std::span<const std::uint32_t> Codepoints();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace skyramp
