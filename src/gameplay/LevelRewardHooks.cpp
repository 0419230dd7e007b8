/*
 * Fills two callbacks that connect the reward code to the level's screens. The first chooses the
 * panel a reward belongs to, and the second applies the reward according to that panel's actual
 * type.
 */
#include "gameplay/LevelRewardHooks.hpp"

#include "gameplay/FreeTimeController.hpp"
#include "gameplay/GameMaster.hpp"
#include "gameplay/RevivePanelScript.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Object.hpp"
#include "rewards/RewardHooks.hpp"

namespace skyramp {

namespace {

// Null when there is no menu manager, when the top menu is of another type, or when the screen is
// on top but not active.
FreeTimeController* ShownExtraTimeScreen() {
  MenuManager* mm = MenuManager::Instance();
  if (!mm) return nullptr;
  auto* screen = dynamic_cast<FreeTimeController*>(mm->TopStack.get());
  return screen && screen->isActiveAndEnabled() ? screen : nullptr;
}

}  // namespace

void InstallLevelRewardHooks() {
  // Looked up at each payment: nothing here outlives a scene.
  RewardHooks::revivePanel = []() -> IMenuController* {
    if (FreeTimeController* extra = ShownExtraTimeScreen()) return extra;
    return RevivePanelScript::instance.get();
  };
  RewardHooks::afterRewardTimeup = [](IMenuController& panel) {
    if (auto* revive = dynamic_cast<RevivePanelScript*>(&panel)) {
      revive->AfterReward_Timeup();
    } else if (auto* extra = dynamic_cast<FreeTimeController*>(&panel)) {
      extra->onRewardedVideoCompleted();
      // Sets the current time to half the level's allowance, whatever it was before: an allowance
      // of 90 gives 45.
      if (GameMaster* gm = GameMaster::instance.get()) gm->currentGameTime = gm->totalGameTime * 0.5f;
    }
  };
}

}  // namespace skyramp
