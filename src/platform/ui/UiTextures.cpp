/*
 * Holds UI images by name and hands out ids that are offsets into one list. Icon draws a picture
 * on first use and finds it by name afterwards; kUiWhite is the answer both for a refused image
 * and for an unknown name.
 */
#include "platform/ui/UiTextures.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Log.hpp"

namespace skyramp {

UiTextures& UiTextures::Default() {
  static UiTextures t;
  return t;
}

UiTextureId UiTextures::Add(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log::Error("UI texture '{}' refused: {}x{} with {} bytes", name, width, height, rgba.size());
    return kUiWhite;
  }
  ++generation_;
  std::uint8_t minAlpha = 255;
  for (std::size_t i = 3; i < rgba.size(); i += 4) minAlpha = std::min(minAlpha, rgba[i]);
  for (UiTexture& t : textures_) {
    if (t.name != name) continue;
    t.width = width;
    t.height = height;
    t.rgba = std::move(rgba);
    // The id stays the same on replacement, so the new version is what shows that the pixels
    // changed.
    t.version = generation_;
    t.minAlpha = minAlpha;
    return t.id;
  }
  // Get turns the id back into a list position, so entries must not be removed or reordered.
  const auto id = static_cast<UiTextureId>(kFirstId + textures_.size());
  textures_.push_back(UiTexture{id, std::move(name), width, height, std::move(rgba), generation_, minAlpha});
  return id;
}

UiTextureId UiTextures::Find(std::string_view name) const {
  for (const UiTexture& t : textures_)
    if (t.name == name) return t.id;
  return kUiWhite;
}

const UiTexture* UiTextures::Get(UiTextureId id) const {
  if (id < kFirstId || id - kFirstId >= textures_.size()) return nullptr;
  return &textures_[id - kFirstId];
}

UiTextureId UiTextures::Icon(UiIcon icon, int size) {
  size = std::clamp(size, 4, 1024);
  // Clamping before naming makes the size match the buffer that gets drawn, and lets sizes 2 and 3
  // share the name icon:star@4.
  const std::string name = std::string("icon:") + uishapes::IconName(icon) + "@" + std::to_string(size);
  if (const UiTextureId id = Find(name); id != kUiWhite) return id;
  return Add(name, size, size, uishapes::Icon(icon, size));
}

}  // namespace skyramp
