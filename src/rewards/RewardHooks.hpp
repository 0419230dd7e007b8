#pragma once
// The revive screen of the loaded level, as the reward manager reaches it:
// plugged in by the gameplay code that owns the screen. Plain function
// objects, so nothing here outlives a scene: the screen is asked for each
// time.
#include <functional>

namespace skyramp {

class IMenuController;

struct RewardHooks {
  // The revive screen registered by the loaded level, or nullptr.
  static inline std::function<IMenuController*()> revivePanel;
  // That screen's AfterReward_Timeup.
  static inline std::function<void(IMenuController& panel)> afterRewardTimeup;

  static void Clear() {
    revivePanel = nullptr;
    afterRewardTimeup = nullptr;
  }
};

}  // namespace skyramp
