#pragma once
// The on-screen steering wheel: turned by dragging around its centre, up to
// `maxAngle` degrees each way, and springing back to straight when let go.
// It feeds the wheel control (-1 full left .. 1 full right).
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/IPointerHandler.hpp"

namespace skyramp {

class SteeringWheelControl : public Component, public IPointerHandler {
 public:
  Ref<Object> wheel;          // the turning image (its rect turns about its pivot)
  float maxAngle = 120.0f;    // degrees
  float returnSpeed = 540.0f; // degrees per real second

  // The steering angle in degrees, positive to the right (clockwise).
  float angle() const { return angle_; }
  // Turns the wheel by the pointer moving from `from` to `to` around `centre`
  // (canvas units, y down); returns the new angle.
  float TurnBy(glm::vec2 centre, glm::vec2 from, glm::vec2 to);

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData&) override {}
  void OnDrag(const PointerEventData& e) override;
  std::uint32_t handledPointerEvents() const override {
    return pointer_events::kDown | pointer_events::kUp | pointer_events::kBeginDrag | pointer_events::kDrag |
           pointer_events::kEndDrag;
  }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  glm::vec2 Centre() const;
  void Apply();
  bool held_ = false;
  float angle_ = 0.0f;
  glm::vec2 last_{0.0f};
};

}  // namespace skyramp
