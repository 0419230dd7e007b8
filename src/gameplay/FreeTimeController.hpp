#pragma once
// The extra-time screen: freezes the game, shows the coin balance, and lets
// the player skip to the failed screen or watch a video for more time.
#include <cstdint>

#include "menus/IMenuController.hpp"

namespace skyramp {

class Text;

class FreeTimeController : public IMenuController {
 public:
  Ref<Text> totalcoinsText;
  Ref<IMenuController> levelfailController;
  int32_t ab = 0;  // 1 while a completed video is being handled

  static constexpr float kRewardLock = 3.0f;  // game seconds

  void SkipButton();
  void WatchVideo() {}
  void onRewardedVideoCompleted();
  // Asks for a rewarded video whose completion buys half the level's time
  // allowance and returns to the HUD.
  void RequestExtraTime();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;
};

}  // namespace skyramp
