/*
 * Turns copies of the test car into the set of cars a level can choose from. BuildLevelCars calls
 * BuildCar once per index, and that index picks the paint and grip from kLooks and the torque and
 * top speed from the data_centre_initial tables. Each car is then put to rest, with its controller
 * off, its route empty and its body kinematic, before it is hidden.
 */
#include "content/scenes/LevelCarStandIns.hpp"

#include <array>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/scenes/TestTrack.hpp"
#include "gameplay/Player_1.hpp"
#include "gameplay/Trigger_Script.hpp"
#include "gameplay/playercontroller.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/vehicle/Autopilot.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

namespace mb = MeshBuilder;

struct CarLook {
  glm::vec4 body;
  glm::vec4 cabin;
  float grip;  // tyre friction
};

// Row i belongs to car index i. If kLevelCarCount grows without new rows, the extra entries are
// zero-filled: fully transparent paint and no grip.
constexpr std::array<CarLook, kLevelCarCount> kLooks{{
    {{0.90f, 0.15f, 0.10f, 1.0f}, {0.15f, 0.20f, 0.30f, 1.0f}, 1.9f},
    {{0.10f, 0.45f, 0.90f, 1.0f}, {0.10f, 0.12f, 0.18f, 1.0f}, 1.95f},
    {{0.98f, 0.80f, 0.10f, 1.0f}, {0.12f, 0.12f, 0.12f, 1.0f}, 2.0f},
    {{0.15f, 0.75f, 0.35f, 1.0f}, {0.90f, 0.90f, 0.92f, 1.0f}, 2.0f},
    {{0.95f, 0.45f, 0.05f, 1.0f}, {0.10f, 0.10f, 0.14f, 1.0f}, 2.05f},
    {{0.55f, 0.20f, 0.80f, 1.0f}, {0.95f, 0.85f, 0.25f, 1.0f}, 2.1f},
    {{0.92f, 0.92f, 0.95f, 1.0f}, {0.80f, 0.10f, 0.10f, 1.0f}, 2.0f},
    {{0.12f, 0.12f, 0.14f, 1.0f}, {0.95f, 0.60f, 0.05f, 1.0f}, 2.05f},
    {{0.05f, 0.70f, 0.75f, 1.0f}, {0.10f, 0.10f, 0.10f, 1.0f}, 2.1f},
    {{0.85f, 0.70f, 0.35f, 1.0f}, {0.20f, 0.10f, 0.05f, 1.0f}, 2.15f},
}};

Material Flat(glm::vec4 c) {
  Material m;
  m.color = c;
  m.shininess = 0.6f;
  return m;
}

// Two exhaust flames, shown while nitro burns.
void AddNitroFlames(Object& car) {
  Object& flames = car.CreateChild("NosPartical");
  Mesh cone;
  // The cylinder is built along y; the quarter turn about x lays its length along z, so it trails
  // behind the car.
  mb::Append(cone, mb::Cylinder(0.14f, 0.9f, 12), glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
  const MeshPtr mesh = Finish(std::move(cone));
  Material fire;
  fire.color = {1.0f, 0.55f, 0.1f, 0.85f};
  fire.emissive = {1.0f, 0.45f, 0.05f};
  fire.unlit = true;
  for (float side : {-0.45f, 0.45f}) {
    Object& f = flames.CreateChild("Flame");
    // With a length of 0.9 centred at z -2.45, each flame reaches from -2.0 back to -2.9.
    f.transform().localPosition = {side, -0.05f, -2.45f};
    f.AddComponent<MeshRenderer>(mesh, fire).castShadows = false;
  }
}

// The index must lie in 0 to kLevelCarCount - 1, as it is used on the tables without a check.
// Names count from one, so index 0 becomes "Car1".
Object& BuildCar(Scene& scene, int index, const glm::vec3& park) {
  const CarLook& look = kLooks[static_cast<std::size_t>(index)];
  Object& car = BuildTestCar(scene, park);
  car.SetName("Car" + std::to_string(index + 1));
  // Body and cabin paint are optional and skipped when the part is absent, but the
  // VehicleController and Rigidbody used below must be there.
  if (auto* body = car.GetComponent<MeshRenderer>()) body->material = Flat(look.body);
  if (Object* cabin = car.FindChild("Cabin"))
    if (auto* mr = cabin->GetComponent<MeshRenderer>()) mr->material = Flat(look.cabin);

  auto* vc = car.GetComponent<VehicleController>();
  vc->handlesNitro = false;  // the nitro button drives it
  vc->tuning.frictionSlip = look.grip;
  vc->engineTorque = static_cast<float>(data_centre_initial::Car_ACCEL_ORIGNAL[static_cast<std::size_t>(index)]);
  vc->maxSpeed = static_cast<float>(data_centre_initial::Car_SPEED_ORIGNAL[static_cast<std::size_t>(index)]);
  // The car event handler switches the controller on when the car starts.
  vc->SetEnabled(false);
  if (auto* pilot = car.GetComponent<Autopilot>()) pilot->route.clear();
  // All the cars wait at the same point. A kinematic body ignores gravity and pushes, so they
  // neither fall nor shove each other apart.
  car.GetComponent<Rigidbody>()->SetKinematic(true);

  AddNitroFlames(car);
  // Danger zones the car drives through warn it: a buzz and a warning colour.
  auto& warn = car.AddComponent<Player_1>();
  Material warning;
  warning.color = {1.0f, 0.75f, 0.1f, 0.45f};
  warning.emissive = {0.5f, 0.3f, 0.0f};
  warn.new_mat = warning;
  car.AddComponent<Trigger_Script>();
  car.AddComponent<playercontroller>();
  car.SetActive(false);
  return car;
}

}  // namespace

// Position i in the result is the car built from index i, so callers can use the same index for
// the car and its table rows.
std::vector<Ref<Object>> BuildLevelCars(Scene& scene, const glm::vec3& park) {
  std::vector<Ref<Object>> cars;
  for (int i = 0; i < kLevelCarCount; ++i) cars.emplace_back(&BuildCar(scene, i, park));
  return cars;
}

}  // namespace skyramp
