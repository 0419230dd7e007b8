#pragma once
// The single-channel (coverage) bitmap that holds every baked glyph, plus a
// small solid block so plain quads can share the text's texture and batch with
// it. A backend uploads it as texture kUiFont and samples it as
// colour × vec4(1, 1, 1, coverage); it re-uploads when version() changes
// (versions only grow, across atlases too).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace skyramp {

class FontAtlas {
 public:
  static constexpr int kSolidBlock = 4;  // rows kept at the bottom for the solid block

  FontAtlas() { Reset(64, 64); }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }

  // The centre of the solid block, for untextured quads.
  glm::vec2 solidUv() const { return solidUv_; }
  // Height glyphs may use (the solid block sits below it).
  int glyphAreaHeight() const { return height_ - kSolidBlock; }

  // Clears to the given size with only the solid block set; bumps the version.
  void Reset(int w, int h);
  std::uint8_t* data() { return pixels_.data(); }
  // Marks new contents for upload.
  void Touch();

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
  glm::vec2 solidUv_{0.0f};
};

}  // namespace skyramp
