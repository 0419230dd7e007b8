/*
 * Sets up a level scene and runs its clock. Start builds the current level's track, puts the
 * chosen car at its spawn point, then schedules the driving controls and a banner after real-time
 * delays. EnableMyTrack hands its results over through track_, SpawnPoint and _LOAD, so it has to
 * run before SpawnMyCar. From then on Update advances the timer through TickLevelClock, which also
 * writes the HUD label.
 */
#include "gameplay/GameMaster.hpp"

#include "gameplay/HUDMenuController.hpp"
#include "gameplay/TrackRoute.hpp"
#include "menus/BGMUSICScript.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/vehicle/Autopilot.hpp"
#include "rewards/AdManager.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

// Depth-first search that tests the root before its children, so the first match in child order
// wins; null when nothing carries the tag.
Object* FindTagged(Object& root, std::string_view tag) {
  if (root.CompareTag(tag)) return &root;
  for (Object* child : root.children())
    if (Object* found = FindTagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

// A negative index, one past the end or an empty reference falls back to car 0: with 3 cars, index
// 5 activates car 0. Returns null when the list is empty or car 0 is missing too.
Object* ActivateChosenCar(const std::vector<Ref<Object>>& cars, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cars.size() || !cars[static_cast<std::size_t>(index)]) {
    log::Error("there is no car {} in this scene; car 0 drives instead", index);
    index = 0;
  }
  if (cars.empty()) return nullptr;
  Object* car = cars[static_cast<std::size_t>(index)].get();
  if (car) car->SetActive(true);
  return car;
}

void GameMaster::Start() {
  Time::SetTimeScale(1.0f);
  EnableMyTrack();
  if (_LOAD) SpawnMyCar();
  stopcanvas_false = StartSequence(CanvasEnable_Delay());
  if (!instance) instance = this;
  Awake01();
  isFail = false;
  BGMUSICScript::CanChangeMusic = true;
  StartSequence(ShowBanner2());
  if (MenuManager* mm = MenuManager::Instance()) mm->SwitchMenuDelay = kLevelSwitchDelay;
}

void GameMaster::EnableMyTrack() {
  int32_t level = DataCentre::CurrentLevel;
  if (LevelTracks.empty()) {
    log::Error("this level scene has no tracks");
    return;
  }
  if (level < 0 || static_cast<std::size_t>(level) >= LevelTracks.size()) {
    log::Error("there is no track for level index {} (this scene has {}); the first track is built instead", level,
               LevelTracks.size());
    level = 0;
  }
  Object& made = Engine::Get().Instantiate(LevelTracks[static_cast<std::size_t>(level)]);
  track_ = &made;
  Object* spawn = FindTagged(made, "SpawnPoint");
  if (!spawn) log::Error("track '{}' has no object tagged SpawnPoint; the car starts at its origin", made.name());
  SpawnPoint = spawn ? spawn : &made;
  // Reached only when a track was built; Start checks this flag before placing a car.
  _LOAD = true;
}

void GameMaster::SpawnMyCar() {
  Object* car = ActivateChosenCar(Cars, DataCentre::CurrentVehicleinSelection);
  if (!car) return;
  car_ = car;
  if (Object* spawn = SpawnPoint.get()) {
    // The car is moved before its body stops being kinematic below, so the simulation takes over
    // at the spawn point and not at the car's old place.
    car->transform().SetPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
  }
  if (auto* rb = car->GetComponent<Rigidbody>()) rb->SetKinematic(false);
  // The track knows its racing line; a bot on the car drives it when asked.
  if (Object* t = track_.get())
    if (auto* route = t->GetComponent<TrackRoute>())
      if (auto* pilot = car->GetComponent<Autopilot>()) pilot->route = route->route;
}

void GameMaster::Awake01() {
  DataCentre::Load();
  // Inactive objects are searched too, so a HUD that is still hidden is found.
  if (!hudmenuController) hudmenuController = Engine::Get().FindObjectOfType<HUDMenuController>(/*includeInactive=*/true);
}

Sequence GameMaster::CanvasEnable_Delay() {
  co_await WaitRealtime{kControlsDelay};
  if (Object* controls = CarControlsHUD.get()) controls->SetActive(true);
  StopSequence(stopcanvas_false);
}

Sequence GameMaster::ShowBanner2() {
  co_await WaitRealtime{kBannerDelay};
  if (AdManager* ads = AdManager::Instance())
    if (ads->ShowAdsForTimeCheck()) ads->ShowBanner02();
}

void GameMaster::Update() {
  if (!hudmenuController) hudmenuController = Engine::Get().FindObjectOfType<HUDMenuController>(/*includeInactive=*/true);
  // TickLevelClock recomputes both values from timer, so the ones passed in do not affect the
  // result; the new ones are copied back to the members below.
  ElapsedTime shown{mints, sec};
  TickLevelClock(timer, isTimerRunning, shown, hudmenuController.get());
  mints = shown.mints;
  sec = shown.sec;
}

}  // namespace skyramp
