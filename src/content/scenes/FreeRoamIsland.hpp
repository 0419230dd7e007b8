#pragma once
// The world of the free-roam scene: an island in a shallow sea, with a stunt
// park north of the start (a container jump, a loop, a sky ramp onto a high
// deck with a mega jump, a half pipe, a banked turn and a whoops lane), a
// slalom south of it, two hills (one with a kicker on its flat top), palms,
// rocks, a lighthouse and gift boxes tagged "Gift" to find all over it.
//
// Everything a car can touch is static triangle meshes or boxes; the ground
// is one closed height field, the sea floor under the shallows is solid and
// invisible walls far out in the water keep a car from driving off the world.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace skyramp {

class Scene;

struct FreeRoamLayout {
  glm::vec3 spawn{0.0f, 0.9f, 0.0f};  // where the cars wait, facing the park
  glm::quat heading{1.0f, 0.0f, 0.0f, 0.0f};
  float seaLevel = -0.8f;    // the water surface (looks only)
  float seaFloor = -1.8f;    // solid, a wheel's depth below the water
  float worldHalfSize = 600.0f;  // the walls in the water
  std::vector<glm::vec3> gifts;  // centres of the gift boxes
};

const FreeRoamLayout& FreeRoamIsland();

// The height of the island's ground (terrain only, no props) at (x, z).
float IslandGroundHeight(float x, float z);

// Builds the world into the scene: light, ground, sea, stunt park, props and gifts.
void BuildFreeRoamIsland(Scene& scene);

}  // namespace skyramp
