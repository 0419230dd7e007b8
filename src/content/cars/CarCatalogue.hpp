#pragma once
// The ten cars, indices 0..9 as in every per-car table of the game state:
// what each looks like (silhouette, paint, wheels) and how it drives (mass,
// suspension, grip, steering). Top speed and engine torque are not here: the
// game state's per-car tables own them, and upgrades raise them.
//
// Grip, steering response and brakes follow the game state's handling and
// brake bars (a better bar, a grippier car); mass, suspension and ride height
// follow the body: the monster truck is heavy and soft, the hypercar light,
// low and stiff.
//
// Car space: +Z forward, +Y up, +X right. The car object's origin stands
// kCarOriginHeight above the ground when the car is at rest on its wheels.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/vehicle/VehicleTuning.hpp"

namespace skyramp {

inline constexpr int kCatalogueCarCount = 10;
inline constexpr float kCarOriginHeight = 0.825f;

enum class CarBody { Hatchback, Pickup, Muscle, Rally, Sports, Supercar, MonsterTruck, OffRoader, Buggy, Hypercar };

enum class RimStyle { Steel, FiveSpoke, MultiSpoke, Beadlock, Turbine };

struct CarPaint {
  glm::vec3 body;
  glm::vec3 accent;  // stripes, wings, livery
  float gloss;       // 0 matte .. 1 glossy
  float accentGlow;  // share of the accent colour that glows (neon trim)
};

struct CarWheels {
  float radius;
  float width;
  RimStyle rim;
  glm::vec3 rimColor;
  bool knobbly;  // off-road tread blocks
};

// Sizes in metres; heights are above the ground with the car at rest.
struct CarFrame {
  float length, width;
  float wheelbase;
  float track;      // between the left and right wheel centres
  float axleShift;  // the axles' midpoint ahead of the body's centre
};

struct CarHandling {
  float mass;  // kg
  float comHeight;  // centre of mass above the ground; low keeps it on its wheels
  float suspensionStiffness;
  float suspensionTravel;
  float suspensionRest;
  float damping;  // compression; relaxation is a little stronger
  float rollInfluence;
  float steerLock;  // degrees at low speed
  bool rearDrive;   // only the rear wheels drive
  float airLevelRate;
};

struct CarDesign {
  std::string_view name;
  CarBody body;
  CarPaint paint;
  CarWheels wheels;
  CarFrame frame;
  CarHandling handling;
};

// The car of an index; an index outside 0..9 gives car 0 (with a warning).
const CarDesign& CarCatalogue(int index);
bool IsCatalogueCar(int index);

// The full physics set-up of a car for its VehicleController.
VehicleTuning CarTuning(int index);

// How far a wheel's suspension is compressed with the car standing still.
float CarRestSag(int index);

}  // namespace skyramp
