#pragma once
// A view into the 3D scene. The active camera with the highest depth draws.
#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace skyramp {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1500.0f;
  float depth = 0.0f;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
