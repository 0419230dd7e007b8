#pragma once
// The look of a scene's world: sun, ambient light, fog and sky. One per scene;
// the renderer uses the first active one it finds.
#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace skyramp {

class SceneLighting : public Component {
 public:
  glm::vec3 sunDirection{-0.4f, -1.0f, -0.3f};  // direction the light travels
  glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};
  glm::vec3 fogColor{0.70f, 0.80f, 0.92f};
  float fogStart = 150.0f;
  float fogEnd = 900.0f;
  glm::vec3 skyTop{0.25f, 0.45f, 0.85f};
  glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
