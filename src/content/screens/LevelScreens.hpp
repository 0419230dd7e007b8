#pragma once
// Every screen of a level scene (or of free roam, which has only the HUD and
// the pause screen), linked the way the game moves between them.
namespace skyramp {

class FreeTimeController;
class HUDMenuController;
class LevelCompleteController;
class LevelFailController;
class Object;
class PauseMenuController;
class RevivePanelScript;

struct LevelScreenSet {
  HUDMenuController* hud = nullptr;
  PauseMenuController* pause = nullptr;
  LevelCompleteController* complete = nullptr;  // none in free roam
  LevelFailController* failed = nullptr;        // none in free roam
  RevivePanelScript* revive = nullptr;          // none in free roam
  FreeTimeController* extraTime = nullptr;      // none in free roam
  Object* carControls = nullptr;
  Object* nitroHint = nullptr;
};

// `orbitCamera` (may be null) is shown behind the level-complete and
// level-failed screens.
LevelScreenSet BuildLevelScreens(Object& canvas, bool freeRoam, Object* orbitCamera);

}  // namespace skyramp
