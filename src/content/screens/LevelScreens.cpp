#include "content/screens/LevelScreens.hpp"

#include "content/screens/HudScreen.hpp"
#include "content/screens/LevelResultScreens.hpp"
#include "content/screens/ScreenLinks.hpp"
#include "content/screens/UiStyle.hpp"
#include "garage/LevelSelectionController.hpp"
#include "gameplay/FreeTimeController.hpp"
#include "gameplay/HUDMenuController.hpp"
#include "gameplay/LevelCompleteController.hpp"
#include "gameplay/LevelFailController.hpp"
#include "gameplay/PauseHotkeys.hpp"
#include "gameplay/PauseMenuController.hpp"
#include "gameplay/RevivePanelScript.hpp"
#include "gameplay/ScreenWiring.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Button.hpp"

namespace skyramp {

namespace {

// The HUD's pause button: the HUD's Pause and the switch to the pause screen.
// The game freezes at the press, so nothing happens behind the loading panel
// while the switch waits.
void BindPause(Button& button, HUDMenuController& hud, PauseMenuController& pause) {
  style::Bind(button, "Pause", OnLive(hud, [](HUDMenuController& h) { h.Pause(); }));
  style::Bind(button, "SetTimeScale", "0", [] { Time::SetTimeScale(0.0f); });
  ScreenSlot slot;
  slot.Set(&pause);
  BindSwitchNext(button, hud, slot, "PauseMenuController");
}

// Resume also runs the HUD's Resume and goes back to it.
void BindResume(Button& button, HUDMenuController& hud, PauseMenuController& pause) {
  style::Bind(button, "Resume", OnLive(hud, [](HUDMenuController& h) { h.Resume(); }));
  BindSwitchPrevious(button, pause);
}

void AddCompanion(Object& screen, Object* orbitCamera) {
  if (!orbitCamera) return;
  screen.AddComponent<CompanionObjects>().objects.emplace_back(orbitCamera);
}

}  // namespace

LevelScreenSet BuildLevelScreens(Object& canvas, bool freeRoam, Object* orbitCamera) {
  LevelScreenSet set;
  HudParts hud = BuildHudScreen(canvas, freeRoam);
  set.hud = hud.hud;
  set.carControls = hud.carControls;
  set.nitroHint = hud.nitroHint;

  if (!freeRoam) {
    set.complete = &BuildLevelCompleteScreen(canvas);
    set.failed = &BuildLevelFailedScreen(canvas);
    set.revive = &BuildReviveScreen(canvas);
    set.extraTime = &BuildExtraTimeScreen(canvas);
  }
  PauseParts pause = BuildPauseScreen(canvas);
  set.pause = pause.pause;

  BindPause(*hud.pauseButton, *set.hud, *set.pause);
  BindResume(*pause.resume, *set.hud, *set.pause);
  set.hud->LegalMenus = {set.pause};
  set.pause->LegalMenus = {set.hud};

  if (!freeRoam) {
    set.hud->LevelComplete = set.complete;
    set.hud->LevelFailed = set.failed;
    set.hud->RivivePanel = set.revive;
    set.hud->FreeTimeWatchAd = set.extraTime;
    set.hud->LegalMenus = {set.complete, set.failed, set.revive, set.extraTime, set.pause};
    // Next switches to the level selection of the main-menu scene, which is
    // not loaded here: a sample of its class stands in.
    set.complete->levelSelection = Ref<IMenuController>::Sample<LevelSelectionController>();
    set.complete->LegalMenus = {set.complete->levelSelection};
    set.revive->LevelFailed = set.failed;
    set.revive->LegalMenus = {set.failed};
    set.extraTime->levelfailController = set.failed;
    set.extraTime->LegalMenus = {set.failed};
    AddCompanion(set.complete->gameObject(), orbitCamera);
    AddCompanion(set.failed->gameObject(), orbitCamera);
  }

  auto& keys = canvas.AddComponent<PauseHotkeys>();
  keys.hud = set.hud;
  keys.pause = set.pause;
  keys.pauseButton = hud.pauseButton;
  keys.resumeButton = pause.resume;
  keys.restartButton = pause.restart;
  canvas.AddComponent<OpeningScreen>().screen = set.hud;
  return set;
}

}  // namespace skyramp
