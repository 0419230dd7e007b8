#pragma once
// Desktop keys of a level: Escape or P (a gamepad's Start) presses the HUD's
// pause button; on the pause screen the same keys press Resume, and R (the
// gamepad's Back) presses Restart. The keys go through the buttons' own
// bindings, so a key does exactly what a click does.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Button;
class IMenuController;

class PauseHotkeys : public Component {
 public:
  Ref<IMenuController> hud, pause;
  Ref<Button> pauseButton, resumeButton, restartButton;

 protected:
  void Update() override;
};

}  // namespace skyramp
