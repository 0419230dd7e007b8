#include "content/scenes/GarageStage.hpp"

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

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

constexpr const char* kCarsTag = "AllVehicals";
constexpr glm::vec3 kCarOnShow{0.0f, 0.25f, 0.0f};
constexpr glm::vec3 kCameraAt{-4.4f, 3.4f, -11.8f};
constexpr glm::vec3 kLookAt{0.0f, 1.1f, 0.0f};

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

// What sets one stand-in car apart from the next.
struct CarShape {
  glm::vec4 paint;
  glm::vec3 body;     // length along z, width, height
  float cabinLength;  // share of the body
  float cabinHeight;
  float wheel;        // radius
  bool spoiler;
  bool stripe;
};

constexpr std::array<CarShape, tuning::kCarCount> kShapes{{
    {{0.92f, 0.30f, 0.18f, 1}, {3.9f, 1.80f, 0.55f}, 0.50f, 0.48f, 0.36f, false, false},
    {{0.18f, 0.48f, 0.92f, 1}, {4.1f, 1.84f, 0.52f}, 0.46f, 0.44f, 0.36f, true, false},
    {{0.15f, 0.70f, 0.30f, 1}, {4.3f, 1.88f, 0.46f}, 0.40f, 0.40f, 0.37f, true, true},
    {{0.55f, 0.40f, 0.22f, 1}, {4.2f, 2.00f, 0.80f}, 0.55f, 0.62f, 0.50f, false, false},
    {{0.95f, 0.75f, 0.10f, 1}, {4.4f, 1.92f, 0.44f}, 0.38f, 0.38f, 0.38f, true, true},
    {{0.85f, 0.85f, 0.90f, 1}, {4.5f, 1.90f, 0.48f}, 0.42f, 0.40f, 0.38f, true, false},
    {{0.25f, 0.27f, 0.32f, 1}, {4.6f, 2.08f, 0.86f}, 0.50f, 0.60f, 0.54f, false, true},
    {{0.45f, 0.18f, 0.70f, 1}, {4.4f, 1.90f, 0.42f}, 0.36f, 0.36f, 0.38f, true, true},
    {{0.10f, 0.75f, 0.80f, 1}, {4.6f, 1.96f, 0.40f}, 0.34f, 0.34f, 0.39f, true, false},
    {{0.80f, 0.10f, 0.35f, 1}, {4.7f, 1.98f, 0.40f}, 0.34f, 0.34f, 0.40f, true, true},
}};

Object& StandInCar(Object& parent, int index, const Meshes& m) {
  const CarShape& s = kShapes[static_cast<std::size_t>(index)];
  Object& car = parent.CreateChild("Car" + std::to_string(index));
  car.transform().localPosition = kCarOnShow;
  const float lift = s.wheel;  // body sits on the wheels
  Part(car, "Body", m.box, Paint(s.paint), {0.0f, lift + s.body.z / 2.0f, 0.0f}, {s.body.y, s.body.z, s.body.x});
  const float cabinLen = s.body.x * s.cabinLength;
  Part(car, "Cabin", m.box, Paint({0.08f, 0.10f, 0.14f, 1.0f}, 0.9f),
       {0.0f, lift + s.body.z + s.cabinHeight / 2.0f, -s.body.x * 0.08f}, {s.body.y * 0.82f, s.cabinHeight, cabinLen});
  Part(car, "Bumper", m.box, Paint({0.12f, 0.12f, 0.14f, 1.0f}, 0.3f),
       {0.0f, lift + 0.12f, s.body.x / 2.0f + 0.04f}, {s.body.y * 0.96f, 0.22f, 0.12f});
  if (s.stripe)
    Part(car, "Stripe", m.box, Paint({1.0f, 1.0f, 1.0f, 1.0f}, 0.5f), {0.0f, lift + s.body.z + 0.005f, s.body.x * 0.2f},
         {0.36f, 0.02f, s.body.x * 0.55f});
  if (s.spoiler) {
    Part(car, "Spoiler", m.box, Paint({0.08f, 0.08f, 0.10f, 1.0f}), {0.0f, lift + s.body.z + 0.32f, -s.body.x / 2.0f + 0.2f},
         {s.body.y * 0.9f, 0.06f, 0.36f});
    for (float x : {-0.6f, 0.6f})
      Part(car, "SpoilerLeg", m.box, Paint({0.08f, 0.08f, 0.10f, 1.0f}),
           {x * s.body.y * 0.5f, lift + s.body.z + 0.16f, -s.body.x / 2.0f + 0.2f}, {0.06f, 0.3f, 0.12f});
  }
  Material lamp = Paint({1.0f, 0.95f, 0.8f, 1.0f});
  lamp.emissive = {1.0f, 0.9f, 0.6f};
  Material tail = Paint({0.8f, 0.05f, 0.05f, 1.0f});
  tail.emissive = {0.8f, 0.05f, 0.05f};
  for (float x : {-1.0f, 1.0f}) {
    Part(car, "Headlight", m.box, lamp, {x * s.body.y * 0.34f, lift + s.body.z * 0.65f, s.body.x / 2.0f + 0.01f},
         {0.36f, 0.12f, 0.04f});
    Part(car, "Taillight", m.box, tail, {x * s.body.y * 0.36f, lift + s.body.z * 0.7f, -s.body.x / 2.0f - 0.01f},
         {0.34f, 0.10f, 0.04f});
  }
  const Material tyre = Paint({0.05f, 0.05f, 0.06f, 1.0f}, 0.1f);
  const Material rim = Paint({0.75f, 0.76f, 0.80f, 1.0f}, 0.9f);
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      const glm::vec3 at{x * (s.body.y / 2.0f - 0.05f), s.wheel, z * s.body.x * 0.32f};
      const float d = s.wheel * 2.0f;
      Part(car, "Wheel", m.cylinder, tyre, at, {d, 0.32f, d}, {0.0f, 0.0f, 90.0f});
      Part(car, "Rim", m.cylinder, rim, at + glm::vec3(x * 0.02f, 0.0f, 0.0f), {d * 0.6f, 0.34f, d * 0.6f},
           {0.0f, 0.0f, 90.0f});
    }
  car.SetActive(false);  // the garage shows one car at a time
  return car;
}

// The display models survive scene loads; a later visit reuses them.
Object* PersistentCars() {
  if (!Engine::Exists()) return nullptr;
  Engine& engine = Engine::Get();
  Object* cars = engine.FindWithTag(kCarsTag);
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
  Part(world, "SideWall", m.box, wall, {14.0f, 6.0f, 0.0f}, {0.4f, 12.0f, 60.0f});

  Part(world, "Turntable", m.cylinder, Paint({0.30f, 0.32f, 0.38f, 1.0f}, 0.8f), {0.0f, 0.1f, 0.0f}, {7.0f, 0.2f, 7.0f});
  Material ring = Paint({0.9f, 0.45f, 0.1f, 1.0f});
  ring.emissive = {0.45f, 0.2f, 0.04f};
  Part(world, "TurntableRing", m.cylinder, ring, {0.0f, 0.04f, 0.0f}, {7.3f, 0.08f, 7.3f});
  Material neon = Paint({0.2f, 0.55f, 1.0f, 1.0f});
  neon.emissive = {0.2f, 0.55f, 1.0f};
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
    root.SetTag(kCarsTag);
    auto& cars = root.AddComponent<AllVehicles>();
    for (int i = 0; i < tuning::kCarCount; ++i) cars.allVehicles.emplace_back(&StandInCar(root, i, meshes));
    auto& turn = root.AddComponent<CameraMove>();
    turn.Speed = 14.0f;
    turn.direction = {0.0f, 1.0f, 0.0f};
    stage.carsRoot = &root;
    stage.cars = &cars;
  }

  Object& camObj = scene.CreateObject("MainCamera");
  camObj.SetTag("MainCamera");
  camObj.transform().localPosition = kCameraAt;
  camObj.transform().localRotation = glm::quatLookAtLH(glm::normalize(kLookAt - kCameraAt), glm::vec3(0, 1, 0));
  auto& cam = camObj.AddComponent<Camera>();
  cam.fieldOfView = 36.0f;
  cam.farClip = 200.0f;
  camObj.AddComponent<PinchTouch>();
  stage.camera = &cam;
  return stage;
}

}  // namespace skyramp
