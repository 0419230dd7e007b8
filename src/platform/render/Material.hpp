#pragma once
// Surface look: a colour, an optional procedural pattern, transparency.
#include <glm/glm.hpp>

namespace skyramp {

enum class SurfacePattern { None, Stripes, Checker, Asphalt, Grid };

struct Material {
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};  // alpha < 1 draws as transparent
  SurfacePattern pattern = SurfacePattern::None;
  glm::vec4 patternColor{0.2f, 0.2f, 0.2f, 1.0f};
  float patternScale = 1.0f;  // pattern repeats per metre
  glm::vec3 emissive{0.0f};   // glows regardless of light (finish arches, nitro flames)
  float shininess = 0.2f;     // 0 matte .. 1 glossy
  bool unlit = false;

  bool transparent() const { return color.a < 0.999f; }
};

}  // namespace skyramp
