/*
 * Start stores the resting place and the turned X axis; Update works out each position afresh from
 * them and the clock, so rounding errors do not add up.
 */
#include "content/tracks/HurdleSlider.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"

namespace skyramp::track {

void HurdleSlider::Start() {
  middle_ = transform().localPosition;
  axis_ = transform().localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
  clock_ = 0.0;
}

void HurdleSlider::Update() {
  clock_ += static_cast<double>(Time::deltaTime());
  const float p = period > 0.05f ? period : 0.05f;
  // Wrapping the clock in double before the cast keeps the angle precise however long the level
  // runs.
  const float w = glm::two_pi<float>() * static_cast<float>(std::fmod(clock_, static_cast<double>(p))) / p;
  transform().localPosition = middle_ + axis_ * (amplitude * std::sin(w + phase));
}

}  // namespace skyramp::track
