/*
 * Finds the driving car afresh on each call and snapshots it, holding no pointer between calls.
 */
#include "platform/vehicle/VehicleStatus.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace skyramp {

VehicleController* FindActiveVehicle(const Engine& engine) {
  for (Object* o : engine.FindObjectsWithTag("Player"))
    if (auto* vc = o->GetComponent<VehicleController>()) return vc;
  // Also reached when tagged objects exist but none of them carries a controller.
  return engine.FindObjectOfType<VehicleController>();
}

std::optional<VehicleStatus> ActiveVehicleStatus(const Engine& engine) {
  const VehicleController* vc = FindActiveVehicle(engine);
  if (!vc) return std::nullopt;
  return vc->status();
}

}  // namespace skyramp
