#pragma once
// Turns its object about its own axes at a steady rate: the garage's
// turntable, or a camera's orbit pivot.
#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace skyramp {

class CameraMove : public Component {
 public:
  float Speed = 0.0f;           // degrees per second
  glm::vec3 direction{0.0f};    // share of the speed about each local axis

 protected:
  void Update() override;
};

}  // namespace skyramp
