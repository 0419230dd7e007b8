#include "backend/sdl/RenderQuality.hpp"

#include <algorithm>
#include <array>

namespace skyramp {

RenderQuality RenderQuality::ForLevel(int level) {
  // level, shadow map, pcf, shadow distance, msaa, fxaa, draw distance.
  // The middle levels smooth edges with FXAA, a single pass that costs a
  // fraction of multisampling where pixels are shaded on the CPU; the top
  // levels multisample. Sample counts above the driver's maximum are clamped
  // (Mesa's llvmpipe has 4).
  static constexpr std::array<RenderQuality, 6> kLevels{{
      {0, 0, false, 0.0f, 0, false, 0.4f},
      {1, 0, false, 0.0f, 0, false, 0.5f},
      {2, 0, false, 0.0f, 0, true, 0.65f},
      {3, 1024, false, 60.0f, 0, true, 0.8f},
      {4, 2048, true, 80.0f, 4, false, 0.9f},
      {5, 2048, true, 100.0f, 8, false, 1.0f},
  }};
  return kLevels[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

}  // namespace skyramp
