/*
 * Builds the showroom behind the main menu and hands back pointers to its camera, its cars and
 * their root object. BuildGarageStage makes the room anew in the given scene, then takes the
 * display cars found in the engine's persistent scene, or builds a set when there is none, and
 * adds a new camera last. Room, cars and camera agree on one layout: the turntable is centred on
 * the origin and the camera looks at a point just above it.
 */
#include "content/scenes/GarageStage.hpp"

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/cars/CarCatalogue.hpp"
#include "content/cars/CarModelBuilder.hpp"
#include "garage/AllVehicles.hpp"
#include "garage/CameraMove.hpp"
#include "garage/PinchTouch.hpp"
#include "garage/VehicleTuning.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SceneLighting.hpp"

namespace skyramp {

namespace {

// Must match the Turntable part in BuildRoom: 0.2 high and centred at y 0.1, it ends at 0.2. If
// only one changes, the cars float or sink.
constexpr float kTurntableTop = 0.2f;
constexpr float kShowSteer = -14.0f;  // degrees
constexpr glm::vec3 kCameraAt{-4.4f, 3.4f, -11.8f};
constexpr glm::vec3 kLookAt{0.0f, 1.1f, 0.0f};

// Both shapes measure one unit along each axis, so the size given to Part is the finished size in
// world units.
struct Meshes {
  MeshPtr box = Finish(MeshBuilder::Box({1.0f, 1.0f, 1.0f}));
  MeshPtr cylinder = Finish(MeshBuilder::Cylinder(0.5f, 1.0f, 28));
};

Material Paint(glm::vec4 color, float shininess = 0.6f) {
  Material m;
  m.color = color;
  m.shininess = shininess;
  return m;
}

Object& Part(Object& parent, const std::string& name, const MeshPtr& mesh, const Material& mat, glm::vec3 pos,
             glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
  Object& o = parent.CreateChild(name);
  o.transform().localPosition = pos;
  o.transform().localScale = size;
  o.transform().SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(mesh, mat);
  return o;
}

// The display model of a catalogue car, its wheels on the turntable and the
// front wheels turned a little, as cars pose in a showroom.
Object& DisplayCar(Object& parent, int index) {
  Object& car = parent.CreateChild("Car" + std::to_string(index));
  car.transform().localPosition = {0.0f, kTurntableTop + kCarOriginHeight, 0.0f};
  const CarModel model = BuildCarModel(car, index);
  const VehicleTuning tuning = CarTuning(index);
  // Wheel i of the model is paired with wheel i of the tuning, so both lists must keep the same
  // order; the loop stops at the shorter one.
  for (std::size_t i = 0; i < model.wheels.size() && i < tuning.wheels.size(); ++i)
    if (tuning.wheels[i].steers) model.wheels[i]->transform().SetLocalEulerAngles({0.0f, kShowSteer, 0.0f});
  car.SetActive(false);  // the garage shows one car at a time
  return car;
}

// The display models survive scene loads; a later visit reuses them.
Object* PersistentCars() {
  if (!Engine::Exists()) return nullptr;
  Engine& engine = Engine::Get();
  Object* cars = engine.FindWithTag(AllVehicles::kTag);
  // The tag alone is not enough: a tagged root that belongs to any other scene is turned down, and
  // the caller then builds a new set.
  return cars && &cars->scene() == &engine.persistentScene() ? cars : nullptr;
}

void BuildRoom(Scene& scene, const Meshes& m) {
  Object& world = scene.CreateObject("GarageWorld");
  auto& light = world.AddComponent<SceneLighting>();
  light.sunDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.45f));
  light.sunColor = {1.0f, 0.96f, 0.9f};
  light.ambient = {0.42f, 0.44f, 0.52f};
  light.fogColor = {0.05f, 0.07f, 0.13f};
  light.fogStart = 30.0f;
  light.fogEnd = 90.0f;
  light.skyTop = {0.04f, 0.06f, 0.12f};
  light.skyHorizon = {0.12f, 0.16f, 0.28f};

  Material floor = Paint({0.20f, 0.22f, 0.27f, 1.0f}, 0.35f);
  floor.pattern = SurfacePattern::Grid;
  floor.patternColor = {0.30f, 0.33f, 0.40f, 1.0f};
  floor.patternScale = 0.5f;
  Part(world, "Floor", m.box, floor, {0.0f, -0.1f, 0.0f}, {60.0f, 0.2f, 60.0f});

  Material wall = Paint({0.12f, 0.14f, 0.20f, 1.0f}, 0.2f);
  wall.pattern = SurfacePattern::Stripes;
  wall.patternColor = {0.16f, 0.19f, 0.27f, 1.0f};
  wall.patternScale = 0.4f;
  Part(world, "BackWall", m.box, wall, {0.0f, 6.0f, 12.0f}, {60.0f, 12.0f, 0.4f});
  // Walls stand only on the +z and +x sides, because the camera sits at negative x and z and looks
  // towards them.
  Part(world, "SideWall", m.box, wall, {14.0f, 6.0f, 0.0f}, {0.4f, 12.0f, 60.0f});

  Part(world, "Turntable", m.cylinder, Paint({0.30f, 0.32f, 0.38f, 1.0f}, 0.8f), {0.0f, 0.1f, 0.0f}, {7.0f, 0.2f, 7.0f});
  Material ring = Paint({0.9f, 0.45f, 0.1f, 1.0f});
  ring.emissive = {0.45f, 0.2f, 0.04f};
  // Wider than the turntable by 0.15 on each side and only 0.08 high, so it shows as a glowing rim
  // around the foot.
  Part(world, "TurntableRing", m.cylinder, ring, {0.0f, 0.04f, 0.0f}, {7.3f, 0.08f, 7.3f});
  Material neon = Paint({0.2f, 0.55f, 1.0f, 1.0f});
  neon.emissive = {0.2f, 0.55f, 1.0f};
  // The back wall's front face is at z 11.8 (12 less half of 0.4) and the strip ends at 11.75, so
  // it hangs just clear of the wall.
  Part(world, "Neon", m.box, neon, {0.0f, 7.5f, 11.7f}, {16.0f, 0.15f, 0.1f});
}

}  // namespace

GarageStage BuildGarageStage(Scene& scene) {
  const Meshes meshes;
  BuildRoom(scene, meshes);
  GarageStage stage;

  if (Object* existing = PersistentCars()) {
    stage.carsRoot = existing;
    stage.cars = existing->GetComponent<AllVehicles>();
  } else {
    Object& root = scene.CreateObject("AllVehicals");
    root.SetTag(AllVehicles::kTag);
    auto& cars = root.AddComponent<AllVehicles>();
    // Cars are added in catalogue order, so position i in allVehicles is catalogue car i.
    for (int i = 0; i < tuning::kCarCount; ++i) cars.allVehicles.emplace_back(&DisplayCar(root, i));
    // This sits on the cars' root, not on the camera, so a reused root already carries it and must
    // not be given a second one.
    auto& turn = root.AddComponent<CameraMove>();
    turn.Speed = 14.0f;
    turn.direction = {0.0f, 1.0f, 0.0f};
    stage.carsRoot = &root;
    stage.cars = &cars;
  }

  Object& camObj = scene.CreateObject("MainCamera");
  camObj.SetTag("MainCamera");
  camObj.transform().localPosition = kCameraAt;
  // The look rotation needs a unit vector, hence the normalize; the left-handed form makes +z the
  // camera's forward axis.
  camObj.transform().localRotation = glm::quatLookAtLH(glm::normalize(kLookAt - kCameraAt), glm::vec3(0, 1, 0));
  auto& cam = camObj.AddComponent<Camera>();
  cam.fieldOfView = 36.0f;
  cam.farClip = 200.0f;
  camObj.AddComponent<PinchTouch>();
  stage.camera = &cam;
  return stage;
}

}  // namespace skyramp
