#pragma once
// A scroll list: a content rect moved along one axis inside a viewport that
// clips it. Drag to scroll (with inertia after release), elastic or hard
// limits at the ends, mouse wheel; children of the viewport outside it are
// neither drawn nor hit (the viewport gets a RectMask).
//
// The content position is the content's anchored position along the axis,
// measured the way the game's stored list positions are: x to the right for a
// horizontal list, y *upwards* for a vertical one, so a larger vertical value
// shows rows further down the list. Keep the content a child of the viewport
// with no scaling between them.
//
// Runs on real time, so lists move while the game is paused.
#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/IPointerHandler.hpp"
#include "platform/ui/RectTransform.hpp"

namespace skyramp {

class ScrollRect : public Component, public IPointerHandler {
 public:
  enum class Axis { Vertical, Horizontal };
  enum class MovementType { Unrestricted, Elastic, Clamped };
  struct Range {
    float min = 0.0f, max = 0.0f;
  };

  Axis axis = Axis::Vertical;
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's RectTransform when empty
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;         // seconds to settle back inside the limits
  bool inertia = true;
  float decelerationRate = 0.135f; // velocity kept after one second
  float scrollSensitivity = 60.0f; // canvas units per wheel notch

  float contentPosition() const;
  // Moves the content at once and stops any motion; kept inside the limits
  // unless the movement type is Unrestricted.
  void SetContentPosition(float position);
  // Content positions where the content covers the viewport (both ends equal
  // when the content is shorter: it then sits at the start).
  Range ContentRange() const;
  float velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity_ = 0.0f; }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;
  std::uint32_t handledPointerEvents() const override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  bool wantsUpdate() const override { return false; }
  bool wantsLateUpdate() const override { return true; }

 private:
  RectTransform* Viewport() const;
  int Index() const { return axis == Axis::Horizontal ? 0 : 1; }
  float Sign() const { return axis == Axis::Horizontal ? 1.0f : -1.0f; }
  float ViewSize() const;
  void Place(float position);
  float Clamp(float position) const;

  float velocity_ = 0.0f;
  float prevPosition_ = 0.0f;
  bool dragging_ = false;
  int dragPointer_ = 0;
  float dragStartContent_ = 0.0f;
  float dragStartPointer_ = 0.0f;
};

}  // namespace skyramp
