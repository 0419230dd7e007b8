#pragma once
// The nitro button: while held the car gets the boost torque and its nitro
// top speed, with a flame effect and a whoosh; letting go gives back the
// garage's normal values. In a level a gauge drains while the button is held
// and the button goes for good when it is empty; free roam has no limit. The
// keyboard (Shift or N), a gamepad's A and the on-screen nitro control (the
// autopilot, automation) press it too.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/IPointerHandler.hpp"
#include "platform/vehicle/OnScreenControls.hpp"

namespace skyramp {

class AudioSource;
class Image;
class VehicleController;

class Booster : public Component, public IPointerHandler {
 public:
  OnScreenControl racer = OnScreenControl::Nitro;  // cleared on release
  Ref<Object> playerCar;
  Ref<Image> fillNos;
  Ref<Object> fillBg;
  bool IsFillAmount = false;
  static inline Ref<Booster> instance;
  bool is_Accelarator = true;
  Ref<Object> nosPartical;

  static constexpr float kBoostTorque = 25000.0f;
  static constexpr float kDrainPerSecond = 0.17f;

  Booster();

  void Press();
  void Release();
  void switchMethodeUp();
  bool boosting() const { return boosting_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  std::uint32_t handledPointerEvents() const override { return pointer_events::kDown | pointer_events::kUp; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  VehicleController* Car();
  AudioSource* Sound();
  bool NitroAsked() const;

  bool boosting_ = false;
  bool pointerHeld_ = false;
  bool started_ = false;
};

}  // namespace skyramp
