/*
 * Turns button presses into DataCentre values and saves after each one, while Refresh works the
 * other way and sets button visibility from those values. Each on/off choice is a flag with a
 * matching volume, and the two are written together.
 */
#include "menus/SettingsMenuController.hpp"

#include "garage/SceneRefs.hpp"
#include "menus/BGMUSICScript.hpp"
#include "platform/core/Object.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

using DC = DataCentre;

using refs::Show;

}  // namespace

void SettingsMenuController::OnEnable() { Refresh(); }

void SettingsMenuController::Refresh() {
  // An on/off pair shows the button for the opposite action: with isMusic true, MusicOFF is
  // visible and MusicON hidden.
  Show(MusicOFF, DC::isMusic);
  Show(MusicON, !DC::isMusic);
  Show(SoundOFF, DC::isSound);
  Show(SoundON, !DC::isSound);

  // The button on show is the one for the current choice.
  if (ApplyQualityChoice(DC::Quality_Level)) {
    // Level 0 shows QBormal, 1 Qhigh and 2 QLow; when the choice is not applied, all three keep
    // their previous visibility.
    Show(QBormal, DC::Quality_Level == 0);
    Show(Qhigh, DC::Quality_Level == 1);
    Show(QLow, DC::Quality_Level == 2);
  }

  Show(Steering, DC::isControl_Arrow);
  Show(ArrowButtons, !DC::isControl_Arrow);
}

void SettingsMenuController::MusicON_Method() {
  DC::isMusic = true;
  DC::MUSIC = kVolumeOn;
  DC::Save();
}

void SettingsMenuController::MusicOFF_Method() {
  DC::isMusic = false;
  DC::MUSIC = 0.0f;
  DC::Save();
}

void SettingsMenuController::SoundON_Method() {
  DC::isSound = true;
  DC::SOUND = kVolumeOn;
  DC::Save();
}

void SettingsMenuController::SoundOOF_Method() {
  DC::isSound = false;
  DC::SOUND = 0.0f;
  DC::Save();
}

// Reached from arrow control, since Refresh shows Steering while isControl_Arrow is true; clearing
// the flag swaps the two buttons at the next Refresh.
void SettingsMenuController::Steering_Method() {
  DC::isControl_Arrow = false;
  DC::Save();
}

void SettingsMenuController::ControllButton_Method() {
  DC::isControl_Arrow = true;
  DC::Save();
}

void SettingsMenuController::QualitySetter_Method(int index) {
  ApplyQualityChoice(index);
  DC::Quality_Level = index;
  DC::Save();
}

void SettingsMenuController::MusicValueChanged() { DC::Save(); }
void SettingsMenuController::SoundValueChanged() { DC::Save(); }

}  // namespace skyramp
