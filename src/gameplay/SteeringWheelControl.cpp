#include "gameplay/SteeringWheelControl.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/vehicle/OnScreenControls.hpp"

namespace skyramp {

namespace {
// Pointers this close to the centre give no sensible angle.
constexpr float kDeadRadius = 12.0f;
}

float SteeringWheelControl::TurnBy(glm::vec2 centre, glm::vec2 from, glm::vec2 to) {
  const glm::vec2 a = from - centre, b = to - centre;
  if (glm::length(a) < kDeadRadius || glm::length(b) < kDeadRadius) return angle_;
  // With y down, a positive cross product is a clockwise turn on screen.
  const float delta = glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
  angle_ = std::clamp(angle_ + delta, -maxAngle, maxAngle);
  return angle_;
}

glm::vec2 SteeringWheelControl::Centre() const {
  const Object* o = wheel ? wheel.get() : &gameObject();
  if (const auto* rt = o->GetComponent<RectTransform>()) {
    const UiRect r = rt->WorldRect();
    return r.center();
  }
  return glm::vec2(0.0f);
}

void SteeringWheelControl::OnPointerDown(const PointerEventData& e) {
  held_ = true;
  last_ = e.position;
}

void SteeringWheelControl::OnDrag(const PointerEventData& e) {
  TurnBy(Centre(), last_, e.position);
  last_ = e.position;
  Apply();
}

void SteeringWheelControl::OnPointerUp(const PointerEventData&) { held_ = false; }

void SteeringWheelControl::Update() {
  if (!held_ && angle_ != 0.0f) {
    const float step = returnSpeed * Time::unscaledDeltaTime();
    angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    Apply();
  }
}

void SteeringWheelControl::OnDisable() {
  held_ = false;
  angle_ = 0.0f;
  Apply();
}

void SteeringWheelControl::Apply() {
  OnScreenControls::SetWheel(maxAngle > 0.0f ? angle_ / maxAngle : 0.0f);
  // Positive z turns a rect counter-clockwise; the wheel turns clockwise to the right.
  if (Object* w = wheel.get()) w->transform().localRotation = glm::angleAxis(glm::radians(-angle_), glm::vec3(0, 0, 1));
}

}  // namespace skyramp
