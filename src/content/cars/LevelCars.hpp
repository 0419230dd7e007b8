#pragma once
// The ten drivable cars of a level or free-roam scene, one per catalogue
// car: body, wheels, physics, the car event handler and the nitro flames.
// Built inactive and kinematic, tagged "Player", at `park` (the free-roam
// scene parks them at its spawn); the level controller activates and places
// one of them.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;
class Scene;

inline constexpr int kLevelCarCount = 10;

std::vector<Ref<Object>> BuildLevelCars(Scene& scene, const glm::vec3& park,
                                        const glm::quat& heading = glm::quat(1, 0, 0, 0));

// One drivable car of the catalogue, active, with its controller enabled
// and its own engine values: for tests and tools that drive a car alone.
Object& BuildDrivableCar(Scene& scene, int index, const glm::vec3& position,
                         const glm::quat& heading = glm::quat(1, 0, 0, 0));

}  // namespace skyramp
