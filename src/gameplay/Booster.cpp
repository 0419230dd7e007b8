/*
 * Turns held input into a boost and back. Pointer events call Press and Release directly, while
 * Update polls the keys, pad and on-screen control and makes the same calls when no pointer holds
 * the button. Press raises the car's torque and top speed and sets IsFillAmount, which lets Update
 * drain the gauge; switchMethodeUp restores the selected car's values. boosting_ marks a running
 * boost, so once a release, an empty gauge or disabling has ended it, the other paths find nothing
 * left to end.
 */
#include "gameplay/Booster.hpp"

#include <algorithm>

#include "gameplay/GameMaster.hpp"
#include "gameplay/playercontroller.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Image.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

using DC = DataCentre;

namespace {

// Reads the selected car's entry. A negative or too large index falls back to entry 0: with 5
// entries, index 7 reads entry 0. The table needs at least one entry.
template <typename Array>
float CarValue(const Array& table) {
  const int32_t car = DC::CurrentVehicleinSelection;
  const std::size_t i = car >= 0 && static_cast<std::size_t>(car) < table.size() ? static_cast<std::size_t>(car) : 0;
  return static_cast<float>(table[i]);
}

}  // namespace

Booster::Booster() { instance = this; }

void Booster::Start() {
  log::Debug("Nos Particals={}", nosPartical ? nosPartical->name() : std::string());
  if (const Scene* s = Engine::Get().scenes().GetActiveScene()) playercontroller::activeScene = s->name();
  playerCar = Engine::Get().FindWithTag("Player");
  is_Accelarator = true;
  nosPartical = Engine::Get().Find("NosPartical");
  if (Object* fx = nosPartical.get()) fx->SetActive(false);
  started_ = true;
}

VehicleController* Booster::Car() {
  Object* car = playerCar.get();
  return car ? car->GetComponent<VehicleController>() : nullptr;
}

AudioSource* Booster::Sound() { return gameObject().GetComponent<AudioSource>(); }

void Booster::Press() {
  boosting_ = true;
  if (AudioSource* s = Sound()) s->Play();
  if (Object* fx = nosPartical.get()) fx->SetActive(true);
  // While TutorialState is 1, a press hides the second tutorial object, returns time to normal
  // speed and saves state 2, so later presses skip this step.
  if (DC::TutorialState == 1)
    if (GameMaster* gm = GameMaster::instance.get()) {
      if (gm->Tutorial_States.size() > 1)
        if (Object* hint = gm->Tutorial_States[1].get()) hint->SetActive(false);
      Time::SetTimeScale(1.0f);
      DC::TutorialState = 2;
      DC::Save();
    }
  VehicleController* car = Car();
  // True while the torque is normal, so repeated presses raise it once until switchMethodeUp sets
  // the flag again.
  if (is_Accelarator) {
    if (car) car->engineTorque = kBoostTorque;
    is_Accelarator = false;
  }
  if (car) car->maxSpeed = CarValue(DC::Car_NITRO_ORIGNAL);
  if (Object* bg = fillBg.get()) bg->SetActive(true);
  IsFillAmount = true;
}

void Booster::switchMethodeUp() {
  if (AudioSource* s = Sound()) s->Stop();
  OnScreenControls::Clear(racer);
  if (Object* fx = nosPartical.get()) fx->SetActive(false);
  is_Accelarator = true;
  if (VehicleController* car = Car()) {
    car->maxSpeed = CarValue(DC::Car_SPEED_ORIGNAL);
    car->engineTorque = CarValue(DC::Car_ACCEL_ORIGNAL);
  }
}

void Booster::Release() {
  boosting_ = false;
  switchMethodeUp();
  IsFillAmount = false;
}

void Booster::OnPointerDown(const PointerEventData&) {
  pointerHeld_ = true;
  OnScreenControls::Press(racer);
  Press();
}

void Booster::OnPointerUp(const PointerEventData&) {
  pointerHeld_ = false;
  if (boosting_) Release();
}

bool Booster::NitroAsked() const {
  if (OnScreenControls::pressed(racer)) return true;
  const Input& in = Engine::Get().input();
  if (in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) || in.GetKey(Key::N)) return true;
  return in.padConnected() && in.GetPadButton(PadButton::A);
}

void Booster::Update() {
  if (!playerCar) playerCar = Engine::Get().FindWithTag("Player");
  // Keys, pad and the on-screen control press the button as a finger would.
  if (!pointerHeld_) {
    const bool asked = NitroAsked();
    // Acting only on a change keeps a held key from restarting the sound every frame.
    if (asked && !boosting_) Press();
    if (!asked && boosting_) Release();
  }
  if (playercontroller::activeScene == "FreeRoam" || !IsFillAmount) return;
  Image* gauge = fillNos.get();
  if (!gauge) return;
  // At 0.17 per second a fill of 1.0 lasts about 5.9 seconds of game time.
  gauge->fillAmount = std::max(0.0f, gauge->fillAmount - kDrainPerSecond * Time::deltaTime());
  if (gauge->fillAmount > 0.0f) return;
  switchMethodeUp();
  // Cleared before the object is disabled below, so OnDisable finds no boost to release.
  boosting_ = false;
  if (Object* bg = fillBg.get()) bg->SetActive(false);
  if (Object* fx = nosPartical.get()) fx->SetActive(false);
  IsFillAmount = false;
  gameObject().SetActive(false);
}

void Booster::OnDisable() {
  // A hidden button lets go (the controls panel hides behind every screen).
  pointerHeld_ = false;
  if (boosting_ && started_) Release();
}

}  // namespace skyramp
