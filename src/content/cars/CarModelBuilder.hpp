#pragma once
// The look of each catalogue car, built from meshes in code: a low-poly body
// lofted from cross-sections (its silhouette), glass, trim, lights, and four
// wheels with the car's own rims. The same model is the drivable car of the
// level scenes and the garage's display model.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

namespace skyramp {

class Object;

enum class CarPart { Paint, Accent, Glass, Trim, Chrome, Headlight, Taillight };
inline constexpr int kCarPartCount = 7;

// One collision box of the body, in car space.
struct CarHull {
  glm::vec3 size;
  glm::vec3 centre;
};

struct CarMeshes {
  std::array<MeshPtr, kCarPartCount> body;  // by CarPart; empty parts are null
  MeshPtr tyre;
  MeshPtr rimRight, rimLeft;  // the rim faces outwards on each side
  std::vector<CarHull> hulls;
  std::vector<glm::vec3> exhausts;  // tail-pipe ends, where the nitro flames burn
};

// The meshes of a car (car space, origin kCarOriginHeight above the ground).
// Built once per car and shared by every model of it.
const CarMeshes& CarMeshesFor(int index);
Material CarPartMaterial(int index, CarPart part);

struct CarModel {
  Object* root = nullptr;
  std::vector<Object*> wheels;  // in the order of CarTuning(index).wheels
};

// Adds the body parts and the four wheels of car `index` as children of
// `car`, the wheels where the springs hold them at rest.
CarModel BuildCarModel(Object& car, int index);

}  // namespace skyramp
