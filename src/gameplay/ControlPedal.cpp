/*
 * Counts the pointers down on the button, so with two fingers on it the control is released only
 * when the second one lifts.
 */
#include "gameplay/ControlPedal.hpp"

#include "platform/ui/Image.hpp"

namespace skyramp {

void ControlPedal::OnPointerDown(const PointerEventData&) {
  ++pointers_;
  OnScreenControls::Press(control);
  Show();
}

void ControlPedal::OnPointerUp(const PointerEventData&) {
  // An up event without a matching down must not make the count negative.
  if (pointers_ > 0) --pointers_;
  if (pointers_ == 0) OnScreenControls::Release(control);
  Show();
}

void ControlPedal::OnDisable() {
  if (pointers_ > 0) OnScreenControls::Release(control);
  pointers_ = 0;
  Show();
}

void ControlPedal::Show() {
  if (Image* img = face.get()) img->stateTint = held() ? heldTint : glm::vec4(1.0f);
}

}  // namespace skyramp
