#pragma once
// Shows the steering control the car reads: the arrow buttons or the wheel,
// following the process-wide control type, and the HUD's steering-mode
// button that switches to the other one.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class HUDMenuController;

class ControlTypeSwitcher : public Component {
 public:
  Ref<Object> arrows;
  Ref<Object> wheel;
  Ref<HUDMenuController> hud;

 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace skyramp
