#pragma once
// The screens that follow the HUD in a level: pause, level complete, level
// failed, revive and extra time. Each builder lays its screen out inactive
// and binds its buttons; the level builder links them to each other.
namespace skyramp {

class Button;
class FreeTimeController;
class LevelCompleteController;
class LevelFailController;
class Object;
class PauseMenuController;
class RevivePanelScript;

struct PauseParts {
  PauseMenuController* pause = nullptr;
  Button* resume = nullptr;
  Button* restart = nullptr;
};

PauseParts BuildPauseScreen(Object& canvas);
LevelCompleteController& BuildLevelCompleteScreen(Object& canvas);
LevelFailController& BuildLevelFailedScreen(Object& canvas);
RevivePanelScript& BuildReviveScreen(Object& canvas);
FreeTimeController& BuildExtraTimeScreen(Object& canvas);

}  // namespace skyramp
