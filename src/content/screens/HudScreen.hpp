#pragma once
// The driving HUD of the level and free-roam scenes: pause button, level
// number, elapsed time, the steering-mode buttons, and the driving controls
// (arrow buttons or steering wheel, gas and brake pedals, nitro with its
// gauge), which stay hidden until the level controller shows them.
namespace skyramp {

class Button;
class HUDMenuController;
class Object;

struct HudParts {
  HUDMenuController* hud = nullptr;
  Button* pauseButton = nullptr;
  Object* carControls = nullptr;  // inactive as built
  Object* nitroHint = nullptr;    // the tutorial hint at the nitro button, inactive as built
};

// `freeRoam`: the level label reads "FREE ROAM" instead of a level number.
HudParts BuildHudScreen(Object& canvas, bool freeRoam);

}  // namespace skyramp
