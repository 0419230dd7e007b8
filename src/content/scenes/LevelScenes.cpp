#include "content/scenes/LevelScenes.hpp"

#include <string>

#include <glm/gtc/constants.hpp>

#include "content/scenes/LevelCarStandIns.hpp"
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
    light.sunDirection = {-0.5f, -0.8f, 0.2f};
    light.sunColor = {1.0f, 0.88f, 0.72f};
    light.ambient = {0.42f, 0.36f, 0.34f};
    light.skyTop = {0.30f, 0.48f, 0.80f};
    light.skyHorizon = {0.95f, 0.78f, 0.58f};
    light.fogColor = {0.92f, 0.78f, 0.62f};
  } else {
    light.skyTop = {0.18f, 0.40f, 0.85f};
    light.skyHorizon = {0.78f, 0.88f, 0.98f};
    light.fogColor = {0.80f, 0.88f, 0.97f};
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
  orbit.distance = 9.0f;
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

namespace {

Material Surface(glm::vec4 c, SurfacePattern p, glm::vec4 pc, float scale) {
  Material m;
  m.color = c;
  m.pattern = p;
  m.patternColor = pc;
  m.patternScale = scale;
  return m;
}

Object& Solid(Scene& s, const std::string& name, MeshPtr mesh, const Material& look, const glm::vec3& pos,
              float yawDegrees = 0.0f) {
  Object& o = s.CreateObject(name);
  o.transform().localPosition = pos;
  o.transform().localRotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  o.AddComponent<MeshRenderer>(mesh, look);
  o.AddComponent<MeshCollider>(mesh);
  return o;
}

void BuildIsland(Scene& s) {
  const Material grass = Surface({0.36f, 0.62f, 0.30f, 1.0f}, SurfacePattern::Grid, {0.31f, 0.55f, 0.26f, 1.0f}, 0.05f);
  const Material ramp = Surface({0.95f, 0.6f, 0.1f, 1.0f}, SurfacePattern::Stripes, {0.12f, 0.12f, 0.12f, 1.0f}, 0.5f);
  const Material loop = Surface({0.3f, 0.5f, 0.9f, 1.0f}, SurfacePattern::Grid, {0.9f, 0.9f, 0.95f, 1.0f}, 0.5f);
  const Material block = Surface({0.85f, 0.1f, 0.1f, 1.0f}, SurfacePattern::Stripes, {0.95f, 0.95f, 0.95f, 1.0f}, 1.0f);

  Object& ground = s.CreateObject("Ground");
  ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
  ground.AddComponent<MeshRenderer>(Finish(mb::Box({700.0f, 1.0f, 700.0f})), grass);
  ground.AddComponent<BoxCollider>(glm::vec3(700.0f, 1.0f, 700.0f));

  // Ramps in a ring around the start, a loop and a banked bowl of curves.
  for (int i = 0; i < 6; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
    const glm::vec3 p{std::sin(a) * 90.0f, 1.5f, std::cos(a) * 90.0f};
    Solid(s, "Ramp", Finish(mb::Wedge({10.0f, 3.0f + static_cast<float>(i % 3), 16.0f})), ramp, p, glm::degrees(a));
  }
  Solid(s, "Loop", Finish(mb::LoopTrack(12.0f, 8.0f, 96, 11.0f, 0.4f, 0.8f)), loop, {-150.0f, 0.0f, 40.0f});
  Solid(s, "Curves", Finish(mb::CurvedRoad(50.0f, 180.0f, 12.0f, 48, 0.4f, 4.0f, 10.0f, 1.0f)), ramp,
        {150.0f, 0.0f, -60.0f});

  // Obstacles only show the hit here: free roam never ends.
  for (int i = 0; i < 5; ++i) {
    Object& o = s.CreateObject("Block");
    o.SetTag("gameover");
    o.transform().localPosition = {-60.0f + 30.0f * static_cast<float>(i), 0.8f, -120.0f};
    o.AddComponent<MeshRenderer>(Finish(mb::Box({2.4f, 1.6f, 2.4f})), block);
    o.AddComponent<BoxCollider>(glm::vec3(2.4f, 1.6f, 2.4f));
  }
}

// Gift boxes to find: light, so the car knocks them instead of stopping dead.
void BuildGifts(Scene& s) {
  Material gift;
  gift.color = {0.95f, 0.25f, 0.55f, 1.0f};
  gift.emissive = {0.3f, 0.05f, 0.15f};
  Material ribbon;
  ribbon.color = {1.0f, 0.85f, 0.2f, 1.0f};
  const glm::vec3 spots[] = {{0, 0.6f, 60}, {70, 0.6f, 20}, {-80, 0.6f, -40}, {30, 0.6f, -90},
                             {-120, 0.6f, 120}, {140, 0.6f, 90}, {-30, 0.6f, 180}, {110, 0.6f, -160}};
  for (const glm::vec3& p : spots) {
    Object& g = s.CreateObject("Gift");
    g.SetTag("Gift");
    g.transform().localPosition = p;
    g.AddComponent<MeshRenderer>(Finish(mb::Box({1.2f, 1.2f, 1.2f})), gift);
    g.AddComponent<BoxCollider>(glm::vec3(1.2f));
    g.AddComponent<Rigidbody>(8.0f);
    Object& band = g.CreateChild("Ribbon");
    band.AddComponent<MeshRenderer>(Finish(mb::Box({1.25f, 0.25f, 1.25f})), ribbon);
  }
}

}  // namespace

void BuildFreeRoamScene(Scene& scene) {
  BuildRunLongManagers(scene);
  AddLighting(scene, 1);
  BuildIsland(scene);
  BuildGifts(scene);
  const std::vector<Ref<Object>> cars = BuildLevelCars(scene, {0.0f, 0.9f, 0.0f});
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
