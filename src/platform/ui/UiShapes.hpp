#pragma once
// Pixel art made in code: anti-aliased white icons (tint them with the
// Image's colour) and gradients, as RGBA buffers for UiTextures.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace skyramp {

enum class UiIcon {
  Star, StarOutline, Circle, Ring, Lock, Coin, Play, Pause,
  ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Check, Close,
  Home, Restart, Gear, Sound, SoundOff,
  Count
};

namespace uishapes {

const char* IconName(UiIcon icon);
// size × size RGBA; sizes outside 4..1024 are clamped.
std::vector<std::uint8_t> Icon(UiIcon icon, int size);
// Top colour to bottom colour.
std::vector<std::uint8_t> VerticalGradient(int width, int height, glm::vec4 top, glm::vec4 bottom);
// A soft round glow: opaque white centre fading to clear at the edge.
std::vector<std::uint8_t> RadialGlow(int size);

}  // namespace uishapes
}  // namespace skyramp
