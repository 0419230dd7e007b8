#pragma once
// The settings panel, an overlay of the main menu: music and sound on/off,
// the steering input and the graphics quality. Every choice goes straight
// into DataCentre and the save file; the panel keeps no state of its own.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;

class SettingsMenuController : public Component {
 public:
  static constexpr float kVolumeOn = 0.6f;

  // Each the object of one button.
  Ref<Object> MusicON, MusicOFF, SoundON, SoundOFF;
  Ref<Object> QBormal, QLow, Qhigh;
  Ref<Object> Steering, ArrowButtons;

  void MusicON_Method();
  void MusicOFF_Method();
  void SoundON_Method();
  void SoundOOF_Method();
  void Steering_Method();
  void ControllButton_Method();
  void QualitySetter_Method(int index);
  void MusicValueChanged();
  void SoundValueChanged();

  // Shows the buttons that match the stored choices (and applies the stored
  // quality); run when the panel opens and after each press.
  void Refresh();

 protected:
  void OnEnable() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
