/*
 * Ties the pause state to the screen being enabled: opening it stops game time and mutes the
 * sounds, closing it brings the sounds back. Closing does not restart time, so the button handlers
 * see to that themselves. Totals and hidden driving controls are refreshed in Update while the
 * screen is up.
 */
#include "gameplay/PauseMenuController.hpp"

#include "gameplay/GameMaster.hpp"
#include "gameplay/LevelScreens.hpp"
#include "gameplay/freemodeController.hpp"
#include "menus/LoadingScript.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "rewards/AdManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace ls = level_screens;

void PauseMenuController::OnEnable() {
  ls::ResultScreenAdsShown();
  Time::SetTimeScale(0.0f);
  AudioListener::SetPause(true);
  Device::SetKeepScreenOn(true);
  ls::ShowTotals(TotalCoinsText, TotalScoreText, TotalStarsText);  // right from the first drawn frame
}

void PauseMenuController::OnDisable() {
  AudioListener::SetPause(false);
  ls::ResultScreenAdsHidden();
}

void PauseMenuController::Update() {
  ls::ShowDrivingControls(gamemaster, freecontroller, false);
  ls::ShowTotals(TotalCoinsText, TotalScoreText, TotalStarsText);
}

void PauseMenuController::Resume() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  ls::ShowDrivingControls(gamemaster, freecontroller, true);
  Time::SetTimeScale(1.0f);
}

void PauseMenuController::Home() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  ls::GoHome();
}

void PauseMenuController::Restart() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  // Time scale is global, so it goes back to 1 before the scene is loaded again.
  Time::SetTimeScale(1.0f);
  ls::RestartLevel(DataCentre::EnvID);
}

}  // namespace skyramp
