#pragma once
// Images for the UI, made in code as RGBA pixel buffers (stars, icons,
// gradients) and referred to by id from Image::sprite. Ids start at 2 (0 and 1
// are the plain white texture and the font atlas). A backend uploads each
// texture and re-uploads when its version changes; generation() changes
// whenever any texture is added or replaced.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiDrawList.hpp"
#include "platform/ui/UiShapes.hpp"

namespace skyramp {

struct UiTexture {
  UiTextureId id = 0;
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom, straight alpha
  std::uint64_t version = 0;
  std::uint8_t minAlpha = 255;  // the most see-through texel
};

class UiTextures {
 public:
  static constexpr UiTextureId kFirstId = 2;

  // The process's registry.
  static UiTextures& Default();

  // Adds a texture, or replaces the one of the same name (same id, new
  // version). A buffer of the wrong size is refused: kUiWhite.
  UiTextureId Add(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
  // kUiWhite when unknown.
  UiTextureId Find(std::string_view name) const;
  const UiTexture* Get(UiTextureId id) const;
  // A built-in icon at the given pixel size, made on first use.
  UiTextureId Icon(UiIcon icon, int size = 128);

  const std::deque<UiTexture>& all() const { return textures_; }
  std::uint64_t generation() const { return generation_; }

 private:
  std::deque<UiTexture> textures_;  // id = kFirstId + index; stable addresses
  std::uint64_t generation_ = 0;
};

}  // namespace skyramp
