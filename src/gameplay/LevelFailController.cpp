/*
 * Shows the unchanged totals after a failed level and offers the ways out of it. Enabling the
 * screen hides the driving controls and brings up the result-screen ads, and disabling it takes
 * the rectangle banner down again. The button handlers reset the loading index and click before
 * they leave.
 */
#include "gameplay/LevelFailController.hpp"

#include "gameplay/GameMaster.hpp"
#include "gameplay/LevelScreens.hpp"
#include "gameplay/freemodeController.hpp"
#include "menus/GameManager.hpp"
#include "menus/LoadingScript.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace ls = level_screens;

void LevelFailController::OnEnable() {
  ls::ShowDrivingControls(gamemaster, freecontroller, false);
  ls::ResultScreenAdsShown();
  Device::SetKeepScreenOn(true);
  ls::ShowTotals(TotalCoinsText, TotalScoreText, TotalStarsText);  // right from the first drawn frame
}

void LevelFailController::OnDisable() { ls::ResultScreenAdsHidden(); }

void LevelFailController::Update() { ls::ShowTotals(TotalCoinsText, TotalScoreText, TotalStarsText); }

void LevelFailController::Home() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  ls::GoHome();
}

void LevelFailController::Restart() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  ls::RestartLevel(DataCentre::EnvID);
}

void LevelFailController::Continue() {
  LoadingScript::Loading_Index = 0;
  ls::Click();
  // The HUD's switch waits on game time, which a skipped extra-time screen left frozen.
  Time::SetTimeScale(1.0f);
  // This screen is closed before the event is raised; the HUD's OnLevelRevive then opens the
  // revive panel after 0.3 game seconds.
  Deactivate();
  if (GameManager* gm = GameManager::Instance()) gm->LevelRevive();
}

}  // namespace skyramp
