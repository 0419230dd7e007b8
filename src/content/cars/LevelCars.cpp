/*
 * Builds catalogue cars as scene objects with body, colliders, physics and a wheel controller.
 * Both public functions go through BuildCarBody, which joins the tuning, hulls and model of one
 * index on a single root object. BuildDrivableCar returns that car as it is. BuildLevelCars adds
 * flames and gameplay components, then leaves each car held back in several separate ways:
 * controller and autopilot disabled, body kinematic, object inactive.
 */
#include "content/cars/LevelCars.hpp"

#include <cstddef>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/cars/CarCatalogue.hpp"
#include "content/cars/CarModelBuilder.hpp"
#include "content/sounds/EngineSound.hpp"
#include "gameplay/Player_1.hpp"
#include "gameplay/Trigger_Script.hpp"
#include "gameplay/playercontroller.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/vehicle/Autopilot.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

namespace mb = MeshBuilder;

// Exhaust flames, shown while nitro burns.
void AddNitroFlames(Object& car, int index) {
  Object& flames = car.CreateChild("NosPartical");
  Mesh cone;
  // The cylinder stands along Y, so a quarter turn about X lays it along Z. The shift of -0.45,
  // half its length, puts one end at the origin and the other at z = -0.9, so the flame starts at
  // the pipe end.
  mb::Append(cone, mb::Cylinder(0.13f, 0.9f, 12),
             glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -0.45f}), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
  const MeshPtr mesh = Finish(std::move(cone));
  Material fire;
  fire.color = {1.0f, 0.55f, 0.1f, 0.85f};
  fire.emissive = {1.0f, 0.45f, 0.05f};
  fire.unlit = true;
  for (const glm::vec3& at : CarMeshesFor(index).exhausts) {
    Object& f = flames.CreateChild("Flame");
    f.transform().localPosition = at;
    f.AddComponent<MeshRenderer>(mesh, fire).castShadows = false;
  }
}

// Body, collision hulls and physics; the car stands still until enabled.
Object& BuildCarBody(Scene& scene, int index, const glm::vec3& position, const glm::quat& heading) {
  // An index outside the catalogue falls back to entry 0 for the name and the engine arrays below.
  const std::size_t i = static_cast<std::size_t>(IsCatalogueCar(index) ? index : 0);
  Object& car = scene.CreateObject("Car" + std::to_string(i + 1));
  car.SetTag("Player");
  car.transform().localPosition = position;
  car.transform().localRotation = heading;
  const VehicleTuning tuning = CarTuning(index);
  car.AddComponent<Rigidbody>(tuning.mass);

  const CarMeshes& meshes = CarMeshesFor(index);
  for (std::size_t h = 0; h < meshes.hulls.size(); ++h) {
    const CarHull& hull = meshes.hulls[h];
    // The first hull sits on the car object itself, the others on children named Hull1, Hull2 and
    // so on. The children are not moved, so each hull's centre still counts from the car's origin.
    if (h == 0) {
      car.AddComponent<BoxCollider>(hull.size, hull.centre);
    } else {
      car.CreateChild("Hull" + std::to_string(h)).AddComponent<BoxCollider>(hull.size, hull.centre);
    }
  }

  const CarModel model = BuildCarModel(car, index);
  auto& vc = car.AddComponent<VehicleController>();
  vc.tuning = tuning;
  vc.handlesNitro = false;  // the nitro button drives it
  // The scene's own engine values; the nitro button swaps in the garage's.
  vc.engineTorque = static_cast<float>(data_centre_initial::Car_ACCEL_ORIGNAL[i]);
  vc.maxSpeed = static_cast<float>(data_centre_initial::Car_SPEED_ORIGNAL[i]);
  vc.nitroMaxSpeed = static_cast<float>(data_centre_initial::Car_NITRO_ORIGNAL[i]);
  // Keeps the order of the tuning's wheels, so visual n belongs to wheel n.
  for (Object* w : model.wheels) vc.wheelVisuals.emplace_back(w);
  return car;
}

}  // namespace

Object& BuildDrivableCar(Scene& scene, int index, const glm::vec3& position, const glm::quat& heading) {
  return BuildCarBody(scene, index, position, heading);
}

std::vector<Ref<Object>> BuildLevelCars(Scene& scene, const glm::vec3& park, const glm::quat& heading) {
  std::vector<Ref<Object>> cars;
  for (int i = 0; i < kLevelCarCount; ++i) {
    Object& car = BuildCarBody(scene, i, park, heading);
    // The car event handler switches the controller on when the car starts.
    car.GetComponent<VehicleController>()->SetEnabled(false);
    car.AddComponent<Autopilot>().SetEnabled(false);  // drives only when asked
    // The cars share one parking position, so as free bodies they could fall or shove each other;
    // a kinematic body ignores forces.
    car.GetComponent<Rigidbody>()->SetKinematic(true);
    AddNitroFlames(car, i);
    // Danger zones the car drives through warn it: a buzz and a warning colour.
    auto& warn = car.AddComponent<Player_1>();
    Material warning;
    warning.color = {1.0f, 0.75f, 0.1f, 0.45f};
    warning.emissive = {0.5f, 0.3f, 0.0f};
    warn.new_mat = warning;
    car.AddComponent<Trigger_Script>();
    car.AddComponent<playercontroller>();
    car.AddComponent<EngineSound>();
    car.SetActive(false);
    // The place in the list equals the catalogue index.
    cars.emplace_back(&car);
  }
  return cars;
}

}  // namespace skyramp
