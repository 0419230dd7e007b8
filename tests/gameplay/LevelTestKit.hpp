#pragma once
// Shared by the gameplay tests: a headless engine running the game's own
// level scenes (build list as the game's: 0 Splash, 1 GamePlay01,
// 2 GamePlay02, 3 MainMenu, 4 FreeRoam) on a clean data folder, and helpers
// to reach the level's parts and to hand the car a contact directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/scenes/LevelScenes.hpp"
#include "garage/LevelSelectionController.hpp"
#include "gameplay/Booster.hpp"
#include "gameplay/FreeTimeController.hpp"
#include "gameplay/GameMaster.hpp"
#include "gameplay/HUDMenuController.hpp"
#include "gameplay/LevelCompleteController.hpp"
#include "gameplay/LevelFailController.hpp"
#include "gameplay/PauseMenuController.hpp"
#include "gameplay/RevivePanelScript.hpp"
#include "gameplay/freemodeController.hpp"
#include "gameplay/newcamerarotation.hpp"
#include "gameplay/playercontroller.hpp"
#include "menus/LoadingScript.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/ClassName.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "platform_kits/KitTestSupport.hpp"
#include "state/DataCentre.hpp"
#include "support/TestClock.hpp"

namespace skyramp::testing {

inline constexpr double kSwitch = 3.1;  // the level's screen-switch delay, and a little

// Process-wide values the level code keeps between scenes.
inline void ResetLevelStatics() {
  playercontroller::isFinish = false;
  playercontroller::activeScene.clear();
  newcamerarotation::isDrag = false;
  newcamerarotation::isMousePressed = false;
  LevelSelectionController::OpenOnMenuLoad = false;
  LoadingScript::Loading_Index = 0;
  OnScreenControls::ClearAll();
  OnScreenControls::SetControlType(ControlType::Arrows);
}

class LevelWorld {
 public:
  // `env` 1 or 2 loads that level scene with CurrentLevel = `level`; 3 loads
  // free roam. `setUp` changes the fresh game state before it is saved.
  explicit LevelWorld(int env = 1, int level = 0, int car = 0, const std::function<void()>& setUp = {}) {
    ResetLevelStatics();
    DataCentre::EnvID = env;
    DataCentre::CurrentLevel = level;
    DataCentre::CurrentVehicleinSelection = car;
    if (setUp) setUp();
    DataCentre::Save();  // the level reloads the state when it starts
    engine.AddSystem<EventSystem>();
    engine.AddSystem<PhysicsWorld>();
    SceneManager& scenes = engine.scenes();
    scenes.Register("Splash", [](Scene& s) { s.CreateObject("Nothing"); });
    scenes.Register("GamePlay01", [](Scene& s) { BuildLevelScene(s, 1); });
    scenes.Register("GamePlay02", [](Scene& s) { BuildLevelScene(s, 2); });
    scenes.Register("MainMenu", [](Scene& s) { s.CreateObject("Nothing"); });
    scenes.Register("FreeRoam", BuildFreeRoamScene);
    scenes.LoadNow(engine, env == 3 ? 4 : env);
    Frames(2);
  }
  ~LevelWorld() { ResetLevelStatics(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Runs frames for `seconds` of real time.
  void Run(double seconds) {
    const double end = engine.time().realClock + seconds - 1e-9;
    while (engine.time().realClock < end) engine.Frame(kFrame);
  }

  template <typename T>
  T* Find() const {
    return engine.FindObjectOfType<T>(/*includeInactive=*/true);
  }
  HUDMenuController& hud() const { return *Find<HUDMenuController>(); }
  GameMaster& gm() const { return *Find<GameMaster>(); }
  MenuManager& menus() const { return *MenuManager::Instance(); }
  Object& car() const { return *engine.FindWithTag("Player"); }
  VehicleController& vc() const { return *car().GetComponent<VehicleController>(); }
  playercontroller& handler() const { return *car().GetComponent<playercontroller>(); }

  bool Shown(const Component* c) const { return c && c->gameObject().activeInHierarchy(); }
  std::string Top() const {
    const MenuManager* mm = MenuManager::Instance();
    return mm && mm->TopStack.hasType() ? ClassNameOf(mm->TopStack.type()) : std::string("none");
  }

  // The car meets an object with that tag, as the physics reports it.
  void Trigger(Object& other) { ComponentAccess::TriggerEnter(handler(), Contact{&other, other.tag(), true}); }
  void Collide(Object& other) { ComponentAccess::CollisionEnter(handler(), Contact{&other, other.tag(), false}); }
  Object& Prop(const std::string& name, const std::string& tag) {
    Object& o = engine.activeScene()->CreateObject(name);
    o.SetTag(tag);
    return o;
  }

  // Presses the one active button bound to `operation`, through its bindings.
  void Click(const std::string& operation) {
    Button* found = nullptr;
    for (Button* b : engine.FindObjectsOfType<Button>())
      if (b->onClick.Has(operation)) {
        ASSERT_EQ(found, nullptr) << "two buttons call " << operation;
        found = b;
      }
    ASSERT_NE(found, nullptr) << "no shown button calls " << operation;
    found->onClick.Invoke();
  }

  CleanSlate slate;
  Engine engine;
};

}  // namespace skyramp::testing
