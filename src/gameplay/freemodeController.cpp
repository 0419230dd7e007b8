/*
 * Start activates the chosen car and begins a sequence that shows the driving controls after a
 * wait, while Update keeps the level clock going. The HUD controller is looked up in both,
 * inactive ones included, until one is found.
 */
#include "gameplay/freemodeController.hpp"

#include "gameplay/ElapsedTime.hpp"
#include "gameplay/GameMaster.hpp"
#include "gameplay/HUDMenuController.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

void freemodeController::Start() {
  if (!hudmenuController) hudmenuController = Engine::Get().FindObjectOfType<HUDMenuController>(/*includeInactive=*/true);
  SpawnMyCar();
  stopcanvas_false = StartSequence(CanvasEnable_Delay());
}

void freemodeController::SpawnMyCar() {
  Object* car = ActivateChosenCar(Cars, DataCentre::CurrentVehicleinSelection);
  if (!car) return;
  if (auto* rb = car->GetComponent<Rigidbody>()) rb->SetKinematic(false);
}

Sequence freemodeController::CanvasEnable_Delay() {
  // Waits in real time, so a stopped or slowed game does not hold the controls back.
  co_await WaitRealtime{GameMaster::kControlsDelay};
  if (Object* controls = CarControlsHUD.get()) controls->SetActive(true);
  StopSequence(stopcanvas_false);
}

void freemodeController::Update() {
  if (!hudmenuController) hudmenuController = Engine::Get().FindObjectOfType<HUDMenuController>(/*includeInactive=*/true);
  // The clock works on an ElapsedTime, so the two public fields are copied in and read back
  // afterwards.
  ElapsedTime shown{mints, sec};
  TickLevelClock(timer, isTimerRunning, shown, hudmenuController.get());
  mints = shown.mints;
  sec = shown.sec;
}

}  // namespace skyramp
