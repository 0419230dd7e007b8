#include "content/scenes/LevelScenes.hpp"

#include <string>

#include <glm/gtc/constants.hpp>

#include "content/cars/LevelCars.hpp"
#include "content/scenes/FreeRoamIsland.hpp"
#include "content/scenes/RunLongManagers.hpp"
#include "content/screens/LevelScreens.hpp"
#include "content/tracks/LevelTracks.hpp"
#include "gameplay/GameMaster.hpp"
#include "gameplay/HUDMenuController.hpp"
#include "gameplay/ScreenWiring.hpp"
#include "gameplay/freemodeController.hpp"
#include "gameplay/newcamerarotation.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SceneLighting.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/vehicle/ChaseCamera.hpp"

namespace skyramp {

namespace {

namespace mb = MeshBuilder;

// The level's time allowance. Nothing counts it down, so the revive screen
// offers its revive (not its time-up) choice after a crash.
constexpr float kLevelTimeAllowance = 120.0f;
// Where the cars wait, out of sight, until one is placed.
constexpr glm::vec3 kCarPark{0.0f, -500.0f, 0.0f};

void AddLighting(Scene& scene, int environment) {
  auto& light = scene.CreateObject("Lighting").AddComponent<SceneLighting>();
  if (environment == 2) {
    // A canyon at dusk: a low warm sun under a violet sky.
    light.sunDirection = {-0.75f, -0.42f, 0.5f};
    light.sunColor = {1.0f, 0.72f, 0.45f};
    light.ambient = {0.40f, 0.30f, 0.36f};
    light.skyTop = {0.22f, 0.18f, 0.42f};
    light.skyHorizon = {0.98f, 0.58f, 0.36f};
    light.fogColor = {0.86f, 0.52f, 0.40f};
    light.fogStart = 220.0f;
    light.fogEnd = 1300.0f;
  } else {
    // High over the sea: thin haze, so the water shows far below.
    light.skyTop = {0.18f, 0.40f, 0.85f};
    light.skyHorizon = {0.78f, 0.88f, 0.98f};
    light.fogColor = {0.74f, 0.84f, 0.96f};
    light.fogStart = 250.0f;
    light.fogEnd = 1700.0f;
  }
}

void AddChaseCamera(Scene& scene) {
  Object& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  cam.AddComponent<ChaseCamera>();
}

// Orbits the car behind the result screens; shown by them.
Object& AddOrbitCamera(Scene& scene, const std::vector<Ref<Object>>& cars) {
  Object& cam = scene.CreateObject("OrbitCamera");
  cam.AddComponent<Camera>().depth = 5.0f;
  auto& orbit = cam.AddComponent<newcamerarotation>();
  orbit.Cars = cars;
  orbit.distance = 12.0f;  // the whole car in the gap between the banner and the card
  orbit.rotationSpeed = 1.0f;  // a slow turn of its own
  cam.SetActive(false);
  return cam;
}

Object& AddCanvas(Scene& scene) {
  Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>().Stretch();
  return canvas;
}

void HookTutorial(Object& canvas, Object* nitroHint) {
  auto& tutorial = canvas.AddComponent<TutorialHint>();
  tutorial.state = 1;
  tutorial.hint = nitroHint;
}

}  // namespace

void BuildLevelScene(Scene& scene, int environment) {
  BuildRunLongManagers(scene);
  AddLighting(scene, environment);
  const std::vector<Ref<Object>> cars = BuildLevelCars(scene, kCarPark);
  AddChaseCamera(scene);
  Object& orbit = AddOrbitCamera(scene, cars);

  Object& canvas = AddCanvas(scene);
  const LevelScreenSet screens = BuildLevelScreens(canvas, /*freeRoam=*/false, &orbit);
  HookTutorial(canvas, screens.nitroHint);

  auto& gm = scene.CreateObject("GameMaster").AddComponent<GameMaster>();
  gm.Cars = cars;
  gm.LevelTracks = LevelTrackTemplates(environment);
  gm.totalGameTime = kLevelTimeAllowance;
  gm.currentGameTime = kLevelTimeAllowance;
  gm.CarControlsHUD = screens.carControls;
  gm.Tutorial_States = {nullptr, screens.nitroHint};
  gm.hudmenuController = screens.hud;
}

// ---- free roam ----

void BuildFreeRoamScene(Scene& scene) {
  BuildRunLongManagers(scene);
  BuildFreeRoamIsland(scene);
  const FreeRoamLayout& island = FreeRoamIsland();
  const std::vector<Ref<Object>> cars = BuildLevelCars(scene, island.spawn, island.heading);
  AddChaseCamera(scene);

  Object& canvas = AddCanvas(scene);
  const LevelScreenSet screens = BuildLevelScreens(canvas, /*freeRoam=*/true, nullptr);
  HookTutorial(canvas, screens.nitroHint);

  auto& free = scene.CreateObject("FreeModeController").AddComponent<freemodeController>();
  free.Cars = cars;
  free.CarControlsHUD = screens.carControls;
  free.hudmenuController = screens.hud;
}

}  // namespace skyramp
