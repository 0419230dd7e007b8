#pragma once
// The driving HUD: level number, elapsed time, the pause button, the two
// steering-mode buttons and the driving controls. It keeps its own elapsed
// counter (restarted each time it is shown), on which the star rating is
// based, applies the steering mode to the car controller, plays the finish
// jingle and moves on to the screen that follows the end of a level.
#include <vector>

#include "menus/IMenuController.hpp"
#include "platform/audio/AudioClip.hpp"

namespace skyramp {

class AudioSource;
class Button;
class GameMaster;
class Text;

class HUDMenuController : public IMenuController {
 public:
  Ref<GameMaster> _gameMaster;
  Ref<Text> TimeLabel;
  Ref<Text> LevelNumberLabel;
  bool isTimerRunning = true;
  float timer = 0.0f;
  Ref<IMenuController> LevelComplete, LevelFailed, RivivePanel, FreeTimeWatchAd;
  std::vector<AudioClipPtr> LevelCompleteClip;
  Ref<AudioSource> LevelCompleteSound;
  static inline Ref<HUDMenuController> instance;
  Ref<Button> steeringbtn, ArrowBtn;

  // Seconds of game time from the end of a level to its screen switch.
  static constexpr float kCompleteSwitchDelay = 0.36f;
  static constexpr float kFailedSwitchDelay = 0.3f;
  static constexpr float kReviveSwitchDelay = 0.3f;

  void OnLevelComplete() override;
  void OnLevelFailed() override;
  void OnLevelRevive() override;
  void OnFreeTimeWatchVideo() override;

  void ControllButton_Method(Button* Cbutton);
  void Pause();
  void Resume();

  // Which element of a jingle list of `count` clips to play: all but the
  // last are drawn (a list of one gives 0); -1 for an empty list.
  static int DrawJingle(std::size_t count);
  // Shows the steering-mode button that switches to the other mode.
  void ApplySteeringButtons();

 protected:
  void OnEnable() override;
  void Start() override;
  // Own per-frame work: the back key does nothing on the HUD.
  void Update() override;

 private:
  void SwitchLater(const char* name, float delay, Ref<IMenuController> target);
};

}  // namespace skyramp
