#pragma once
// STAND-IN until the car catalogue exists: the ten drivable cars of a level
// or free-roam scene, variants of the test car, each with the car event
// handler and its nitro flames. Built inactive and kinematic, tagged
// "Player", at `park`; the level controller activates and places one.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.hpp"

namespace skyramp {

class Object;
class Scene;

inline constexpr int kLevelCarCount = 10;

std::vector<Ref<Object>> BuildLevelCars(Scene& scene, const glm::vec3& park);

}  // namespace skyramp
