/*
 * Stops game time while the player chooses between a rewarded video and giving up. Asking for a
 * video stores a reward type and starts the ad; the two AfterReward methods then leave the screen
 * and let time run again. Giving up takes the other way out, through OnLevelFailed and a delayed
 * switch to the LevelFailed screen.
 */
#include "gameplay/RevivePanelScript.hpp"

#include "gameplay/GameMaster.hpp"
#include "gameplay/LevelRewardHooks.hpp"
#include "gameplay/LevelScreens.hpp"
#include "gameplay/playercontroller.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/RewardManager.hpp"

namespace skyramp {

namespace ls = level_screens;

void RevivePanelScript::Awake() { InstallLevelRewardHooks(); }

void RevivePanelScript::OnEnable() {
  Time::SetTimeScale(0.0f);
  if (!instance) instance = this;
  if (!gamemaster) gamemaster = Engine::Get().FindObjectOfType<GameMaster>();
  const GameMaster* gm = gamemaster.get();
  if (!gm) return;
  // With 0 seconds left the time-up button shows; with 12 left the panel must follow a crash, so
  // the other one does.
  const bool timeUp = gm->currentGameTime <= 0.0f;
  if (Object* b = timeUp_btn.get()) b->SetActive(timeUp);
  if (Object* b = busdown_btn.get()) b->SetActive(!timeUp);
}

void RevivePanelScript::Update() {
  if (Engine::Get().input().BackKeyDown()) CancelBtn();
}

void RevivePanelScript::CancelBtn() {
  ls::Click();
  if (Object* panel = revivePanel.get()) panel->SetActive(false);
  OnLevelFailed();
  // The delayed switch queued by OnLevelFailed counts game seconds, so it would never come due
  // with time still at 0.
  Time::SetTimeScale(1.0f);
}

void RevivePanelScript::RequestVideo(int32_t rewardType) {
  ls::Click();
  // Set before the ad is requested, so the type is in place by the time a reward can arrive.
  if (RewardManager* rm = RewardManager::Instance()) rm->RewardType = rewardType;
  if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(4);
}

void RevivePanelScript::watchvideo_busDown() { RequestVideo(5); }
void RevivePanelScript::watchvideo_TimeUp() { RequestVideo(6); }

void RevivePanelScript::AfterReward() {
  SwitchPreviousMenu();
  Time::SetTimeScale(1.0f);
}

void RevivePanelScript::AfterReward_Timeup() {
  SwitchPreviousMenu();
  // Half the allowance is given back: a 60 second level goes on with 30.
  if (GameMaster* gm = gamemaster.get()) gm->currentGameTime = gm->totalGameTime * 0.5f;
  Time::SetTimeScale(1.0f);
}

void RevivePanelScript::OnLevelFailed() {
  log::Debug("level fail");
  IMenuController::OnLevelFailed();
  Ref<RevivePanelScript> self = this;
  Invoke("OnLevelFailed", kFailedSwitchDelay, [self] {
    if (RevivePanelScript* p = self.get())
      if (IMenuController* failed = p->LevelFailed.get()) p->SwitchNextMenu(failed);
  });
}

void RevivePanelScript::SwitchPreviousMenu() {
  MenuManager* mm = MenuManager::Instance();
  if (!mm || !mm->SwitchPreviousMenu(this)) return;
  if (!gamemaster) gamemaster = Engine::Get().FindObjectOfType<GameMaster>();
  GameMaster* gm = gamemaster.get();
  // Without a crash there is no car to rescue. The flag is tested before ReturnToTrack, which
  // clears it.
  if (!gm || !gm->isFail) return;
  if (playercontroller* car = playercontroller::instance.get()) car->ReturnToTrack();
  if (Object* controls = gm->CarControlsHUD.get()) controls->SetActive(true);
}

}  // namespace skyramp
