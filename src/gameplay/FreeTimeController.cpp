/*
 * Holds the game at time scale 0 while the screen is up and offers two ways out. Skipping leads on
 * to the failed screen, while a completed video restores normal speed and goes back to the
 * previous menu. The flag ab keeps one video from being handled twice.
 */
#include "gameplay/FreeTimeController.hpp"

#include <string>

#include "gameplay/GameMaster.hpp"
#include "gameplay/LevelRewardHooks.hpp"
#include "gameplay/LevelScreens.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/AdManager.hpp"
#include "rewards/RewardManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace ls = level_screens;

void FreeTimeController::Awake() { InstallLevelRewardHooks(); }

void FreeTimeController::OnEnable() {
  Time::SetTimeScale(0.0f);
  ab = 0;
  if (Text* t = totalcoinsText.get()) t->text = std::to_string(DataCentre::Coins);
}

void FreeTimeController::Start() { ab = 0; }

void FreeTimeController::Update() {
  if (Text* t = totalcoinsText.get()) t->text = std::to_string(DataCentre::Coins);
}

void FreeTimeController::SkipButton() {
  ls::Click();
  Time::SetTimeScale(0.0f);
  gameObject().SetActive(false);
  if (IMenuController* failed = levelfailController.get()) SwitchNextMenu(failed);
  if (GameMaster* gm = Engine::Get().FindObjectOfType<GameMaster>()) gm->currentGameTime = 0.0f;
  SwitchPreviousMenu();
}

void FreeTimeController::onRewardedVideoCompleted() {
  log::Debug("adfasdfasdf");
  // A second completion event within the lock time finds ab at 1 and changes nothing.
  if (ab == 0) {
    ab = 1;
    Time::SetTimeScale(1.0f);
    SwitchPreviousMenu();
    // The delayed call goes through a Ref and tests it, so it does not rely on the screen still
    // existing by then.
    Ref<FreeTimeController> self = this;
    Invoke("ResetAb", kRewardLock, [self] {
      if (FreeTimeController* f = self.get()) f->ab = 0;
    });
  }
  log::Debug("Sample: Event received : Rewarded Video Complete");
}

void FreeTimeController::RequestExtraTime() {
  ls::Click();
  // The reward type is set before the ad is requested, so it is already in place when the video
  // completes.
  if (RewardManager* rm = RewardManager::Instance()) rm->RewardType = 6;
  if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(4);
}

}  // namespace skyramp
