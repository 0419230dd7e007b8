#pragma once
// Slides a moving obstacle back and forth along its own X axis around where
// it started, on game time, so it freezes with the game and never drifts.
#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace skyramp::track {

class HurdleSlider : public Component {
 public:
  float amplitude = 1.0f;  // metres either side of the middle
  float period = 2.0f;     // seconds per back-and-forth
  float phase = 0.0f;      // radians at the start

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 middle_{0.0f};
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  double clock_ = 0.0;
};

}  // namespace skyramp::track
