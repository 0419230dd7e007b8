/*
 * Runs the driving HUD through one level. Showing it resets the time scale, the elapsed counter,
 * the finish jingle and the steering mode from the saved settings. Each end-of-level handler calls
 * its base version first, then hands the follow-up screen to SwitchLater, which opens it after a
 * delay. Other screens reach the counter through the shared instance.
 */
#include "gameplay/HUDMenuController.hpp"

#include <string>

#include "gameplay/GameMaster.hpp"
#include "menus/LoadingScript.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

using DC = DataCentre;

// Range leaves out its upper bound: four clips give Range(0, 3), so 0, 1 or 2. One clip is
// answered earlier because Range(0, 0) would have nothing to draw from.
int HUDMenuController::DrawJingle(std::size_t count) {
  if (count == 0) return -1;
  if (count == 1) return 0;
  return Random::Range(0, static_cast<int>(count) - 1);
}

void HUDMenuController::OnEnable() {
  Time::SetTimeScale(1.0f);
  if (!instance) instance = this;
  // The level-complete screen gives the music volume back from this copy.
  DC::LevelCompleteMusicValue = DC::MUSIC;
  DC::Save();
  if (AudioSource* sound = LevelCompleteSound.get()) {
    const int pick = DrawJingle(LevelCompleteClip.size());
    // An empty list gives -1, which must not reach the index cast; the source then keeps the clip
    // it has.
    if (pick >= 0) sound->SetClip(LevelCompleteClip[static_cast<std::size_t>(pick)]);
    sound->SetVolume(DC::SOUND);
  }
  // The level-complete screen clears this flag to stop the counter, so each showing has to set it
  // again.
  isTimerRunning = true;
  timer = 0.0f;
  // CurrentLevel counts from 0, so level 0 reads "1"; the sum is made in 64 bits so that adding 1
  // cannot overflow.
  if (Text* label = LevelNumberLabel.get()) label->text = std::to_string(static_cast<int64_t>(DC::CurrentLevel) + 1);
  VehicleController::SetControlType(DC::isControl_Arrow ? ControlType::Arrows : ControlType::SteeringWheel);
  ApplySteeringButtons();
  Device::SetKeepScreenOn(true);
}

void HUDMenuController::ApplySteeringButtons() {
  if (Button* b = steeringbtn.get()) b->gameObject().SetActive(DC::isControl_Arrow);
  if (Button* b = ArrowBtn.get()) b->gameObject().SetActive(!DC::isControl_Arrow);
}

void HUDMenuController::Start() { Time::SetTimeScale(1.0f); }

void HUDMenuController::Update() {
  // Searched again on each frame until a controller is found, then kept.
  if (!_gameMaster) _gameMaster = Engine::Get().FindObjectOfType<GameMaster>(/*includeInactive=*/true);
  if (isTimerRunning) timer += Time::deltaTime();
}

// The button's object name selects the mode, so renaming the object in the scene disconnects it.
// An unknown name returns before Save. The saved flag is what OnEnable applies at the next
// showing.
void HUDMenuController::ControllButton_Method(Button* Cbutton) {
  if (!Cbutton) return;
  const std::string& name = Cbutton->gameObject().name();
  if (name == "ArrowBtn") {
    VehicleController::SetControlType(ControlType::Arrows);
    DC::isControl_Arrow = true;
  } else if (name == "SteeringBtn") {
    VehicleController::SetControlType(ControlType::SteeringWheel);
    DC::isControl_Arrow = false;
  } else {
    return;
  }
  DC::Save();
}

// Both references are resolved when the delay ends, not when it starts, so the switch is dropped
// if either one yields null by then.
void HUDMenuController::SwitchLater(const char* name, float delay, Ref<IMenuController> target) {
  Ref<HUDMenuController> self = this;
  Invoke(name, delay, [self, target] {
    if (HUDMenuController* hud = self.get())
      if (IMenuController* next = target.get()) hud->SwitchNextMenu(next);
  });
}

void HUDMenuController::OnLevelComplete() {
  IMenuController::OnLevelComplete();
  LoadingScript::Loading_Index = 1;
  if (AudioSource* sound = LevelCompleteSound.get()) sound->Play();
  SwitchLater("LevelCompleteSwitch", kCompleteSwitchDelay, LevelComplete);
}

void HUDMenuController::OnLevelFailed() {
  IMenuController::OnLevelFailed();
  LoadingScript::Loading_Index = 3;
  log::Debug("level fail");
  SwitchLater("LevelFailedSwitch", kFailedSwitchDelay, LevelFailed);
}

void HUDMenuController::OnLevelRevive() {
  IMenuController::OnLevelRevive();
  log::Debug("level fail");
  SwitchLater("LevelReviveSwitch", kReviveSwitchDelay, RivivePanel);
}

void HUDMenuController::OnFreeTimeWatchVideo() {
  IMenuController::OnFreeTimeWatchVideo();
  log::Debug("watch video");
  SwitchLater("FreeTimeSwitch", 0.0f, FreeTimeWatchAd);
}

void HUDMenuController::Pause() { LoadingScript::Loading_Index = 2; }

void HUDMenuController::Resume() {
  LoadingScript::Loading_Index = 0;
  // Delayed switches count game time and would not come due while the scale is 0.
  Time::SetTimeScale(1.0f);
}

}  // namespace skyramp
