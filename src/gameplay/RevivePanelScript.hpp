#pragma once
// The revive screen: freezes the game and offers a second chance for a
// rewarded video, after a crash (busdown_btn) or when the level's time
// allowance is used up (timeUp_btn), or to give up (Cancel).
#include "menus/IMenuController.hpp"

namespace skyramp {

class GameMaster;

class RevivePanelScript : public IMenuController {
 public:
  Ref<Object> revivePanel;  // hidden by Cancel
  Ref<Object> busdown_btn;
  Ref<Object> timeUp_btn;
  Ref<IMenuController> LevelFailed;
  Ref<GameMaster> gamemaster;
  static inline Ref<RevivePanelScript> instance;

  static constexpr float kFailedSwitchDelay = 0.3f;  // game seconds

  void CancelBtn();
  void watchvideo_busDown();
  void watchvideo_TimeUp();
  void AfterReward();
  void AfterReward_Timeup();
  void OnLevelFailed() override;
  // Back to the HUD; a crashed car is put back on the track on the way.
  void SwitchPreviousMenu() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  // The back key gives up, like Cancel: going back to a frozen HUD with a
  // wrecked car would leave the player stuck.
  void Update() override;

 private:
  void RequestVideo(int32_t rewardType);
};

}  // namespace skyramp
