#pragma once
// One on-screen driving button (gas, brake, left or right arrow): holds its
// control pressed while a finger or the mouse is down on it, and shows it
// pressed. Letting go anywhere, or the button going away, releases it.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/IPointerHandler.hpp"
#include "platform/vehicle/OnScreenControls.hpp"

namespace skyramp {

class Image;

class ControlPedal : public Component, public IPointerHandler {
 public:
  OnScreenControl control = OnScreenControl::Gas;
  Ref<Image> face;  // tinted while held
  glm::vec4 heldTint{0.72f, 0.72f, 0.72f, 1.0f};

  bool held() const { return pointers_ > 0; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  std::uint32_t handledPointerEvents() const override { return pointer_events::kDown | pointer_events::kUp; }

 protected:
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  void Show();
  int pointers_ = 0;
};

}  // namespace skyramp
