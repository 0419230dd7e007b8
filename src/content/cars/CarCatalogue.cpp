/*
 * Holds the fixed designs of the ten cars and turns one into the numbers the physics needs. An
 * index goes through Slot, which swaps an unknown one for car 0, and then picks a row of kCars.
 * CarTuning combines that row with the handling and brake bars in data_centre_initial, so kCars
 * and those tables must keep the same car order. CarRestSag gives the spring compression from
 * which CarTuning places the wheel mounts, which ties the ride height to the spring stiffness.
 */
#include "content/cars/CarCatalogue.hpp"

#include <array>
#include <cstddef>

#include "platform/core/Log.hpp"
#include "platform/core/MathUtil.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

// Car 0 is the stock car every level was first driven with: its values are
// the VehicleTuning defaults, so it drives exactly as that car did.
constexpr std::array<CarDesign, kCatalogueCarCount> kCars{{
    {"Rookie", CarBody::Hatchback,
     {{0.88f, 0.16f, 0.12f}, {0.96f, 0.96f, 0.96f}, 0.6f, 0.0f},
     {0.36f, 0.26f, RimStyle::Steel, {0.74f, 0.76f, 0.80f}, false},
     {3.9f, 1.76f, 2.60f, 1.64f, 0.02f},
     {1200.0f, 0.375f, 70.0f, 0.30f, 0.40f, 4.5f, 0.06f, 30.0f, false, 3.5f}},
    {"Comet", CarBody::Rally,
     {{0.94f, 0.94f, 0.96f}, {0.10f, 0.35f, 0.86f}, 0.55f, 0.0f},
     {0.37f, 0.28f, RimStyle::MultiSpoke, {0.86f, 0.70f, 0.24f}, false},
     {4.1f, 1.84f, 2.58f, 1.62f, 0.03f},
     {1250.0f, 0.42f, 60.0f, 0.38f, 0.46f, 4.2f, 0.06f, 31.0f, false, 3.8f}},
    {"Viper", CarBody::Sports,
     {{0.42f, 0.80f, 0.12f}, {0.06f, 0.06f, 0.07f}, 0.8f, 0.0f},
     {0.36f, 0.30f, RimStyle::FiveSpoke, {0.24f, 0.25f, 0.27f}, false},
     {4.4f, 1.90f, 2.60f, 1.66f, -0.05f},
     {1300.0f, 0.34f, 85.0f, 0.25f, 0.34f, 5.0f, 0.05f, 30.0f, true, 3.8f}},
    {"Bison", CarBody::Pickup,
     {{0.20f, 0.50f, 0.86f}, {0.96f, 0.91f, 0.76f}, 0.45f, 0.0f},
     {0.42f, 0.30f, RimStyle::Steel, {0.92f, 0.92f, 0.90f}, false},
     {4.9f, 1.90f, 3.05f, 1.66f, 0.15f},
     {1700.0f, 0.48f, 55.0f, 0.38f, 0.45f, 3.8f, 0.05f, 28.0f, true, 3.0f}},
    {"Raptor", CarBody::OffRoader,
     {{0.72f, 0.60f, 0.38f}, {0.18f, 0.18f, 0.16f}, 0.35f, 0.0f},
     {0.47f, 0.36f, RimStyle::Beadlock, {0.36f, 0.37f, 0.39f}, true},
     {4.5f, 1.96f, 2.75f, 1.72f, 0.05f},
     {2000.0f, 0.55f, 50.0f, 0.45f, 0.52f, 3.6f, 0.05f, 29.0f, false, 3.0f}},
    {"Nova", CarBody::Muscle,
     {{0.96f, 0.52f, 0.06f}, {0.06f, 0.06f, 0.07f}, 0.75f, 0.0f},
     {0.37f, 0.32f, RimStyle::FiveSpoke, {0.84f, 0.85f, 0.88f}, false},
     {4.8f, 1.94f, 2.85f, 1.70f, -0.05f},
     {1600.0f, 0.40f, 62.0f, 0.32f, 0.40f, 4.0f, 0.07f, 29.0f, true, 3.2f}},
    {"Titan", CarBody::MonsterTruck,
     {{0.46f, 0.18f, 0.72f}, {1.00f, 0.50f, 0.05f}, 0.5f, 0.0f},
     {0.78f, 0.62f, RimStyle::Beadlock, {0.86f, 0.16f, 0.10f}, true},
     {4.0f, 2.00f, 2.90f, 2.40f, 0.0f},
     {2600.0f, 0.70f, 40.0f, 0.60f, 0.72f, 3.0f, 0.04f, 27.0f, false, 2.6f}},
    {"Phantom", CarBody::Supercar,
     {{0.20f, 0.15f, 0.32f}, {0.95f, 0.22f, 0.62f}, 0.9f, 0.3f},
     {0.36f, 0.32f, RimStyle::Turbine, {0.78f, 0.78f, 0.84f}, false},
     {4.5f, 2.00f, 2.70f, 1.72f, -0.10f},
     {1400.0f, 0.32f, 95.0f, 0.24f, 0.32f, 5.5f, 0.05f, 29.0f, false, 4.0f}},
    {"Zenith", CarBody::Buggy,
     {{0.05f, 0.68f, 0.74f}, {0.98f, 0.46f, 0.05f}, 0.5f, 0.0f},
     {0.44f, 0.34f, RimStyle::MultiSpoke, {0.93f, 0.93f, 0.90f}, true},
     {3.6f, 1.60f, 2.45f, 1.72f, -0.05f},
     {900.0f, 0.42f, 45.0f, 0.50f, 0.55f, 3.4f, 0.05f, 34.0f, false, 4.5f}},
    {"Apex", CarBody::Hypercar,
     {{0.06f, 0.10f, 0.32f}, {0.10f, 0.90f, 1.00f}, 0.9f, 0.45f},
     {0.36f, 0.34f, RimStyle::Turbine, {0.80f, 0.82f, 0.86f}, false},
     {4.7f, 2.00f, 2.80f, 1.74f, -0.05f},
     {1350.0f, 0.30f, 100.0f, 0.22f, 0.30f, 6.0f, 0.04f, 28.0f, false, 4.2f}},
}};

// Turns a caller's index into one inside kCars, so the lookups need no bounds check of their own.
// For -1 or 10 it logs a warning and returns 0 instead of failing.
std::size_t Slot(int index) {
  if (IsCatalogueCar(index)) return static_cast<std::size_t>(index);
  log::Warn("there is no car {}; car 0 stands in", index);
  return 0;
}

}  // namespace

bool IsCatalogueCar(int index) { return index >= 0 && index < kCatalogueCarCount; }

const CarDesign& CarCatalogue(int index) { return kCars[Slot(index)]; }

// At rest each spring pushes with stiffness * sag * mass and the four together carry mass *
// kGravity, so the mass cancels out. A stiffness of 70 gives kGravity / 280 for a light car and a
// heavy one alike.
float CarRestSag(int index) {
  // Four springs share the weight; Bullet's stiffness is per kilogram of car.
  return kGravity / (4.0f * CarCatalogue(index).handling.suspensionStiffness);
}

VehicleTuning CarTuning(int index) {
  // The checked slot is used from here on, also in the CarRestSag call below, so a bad index is
  // warned about once and not twice.
  const std::size_t i = Slot(index);
  const CarDesign& car = kCars[i];
  const CarHandling& h = car.handling;
  const CarFrame& f = car.frame;
  VehicleTuning t;

  t.mass = h.mass;
  // Design heights count from the ground, tuning heights from the car's origin. For car 0 this
  // gives 0.375 - 0.825 = -0.45 for y and 0.03 + 0.02 = 0.05 for z.
  t.centerOfMass = {0.0f, h.comHeight - kCarOriginHeight, 0.03f + f.axleShift};
  t.wheelRadius = car.wheels.radius;
  t.wheelWidth = car.wheels.width;
  // The rest length also sets the mount height below: car 0 gets -0.825 + 0.36 + 0.40 - sag, which
  // is -0.065 - sag. A longer spring raises the mount by the same amount, so the wheels stay on
  // the ground.
  t.suspensionRestLength = h.suspensionRest;
  t.suspensionTravel = h.suspensionTravel;
  t.suspensionStiffness = h.suspensionStiffness;
  t.dampingCompression = h.damping;
  t.dampingRelaxation = h.damping + 1.0f;
  // Loops and hard landings load the springs with several g whatever the car weighs.
  t.maxSuspensionForce = 80000.0f * h.mass / 1200.0f;
  t.rollInfluence = h.rollInfluence;
  t.maxSteerAngle = h.steerLock;
  t.airLevelRate = h.airLevelRate;

  // The wheels hang from where the spring, at rest, holds them on the ground.
  const float mountY = -kCarOriginHeight + car.wheels.radius + h.suspensionRest - CarRestSag(static_cast<int>(i));
  const float x = f.track * 0.5f;
  // With a shift of 0.02 and a wheelbase of 2.60, the axles of car 0 stand at z = 1.32 and -1.28.
  const float front = f.axleShift + f.wheelbase * 0.5f, rear = f.axleShift - f.wheelbase * 0.5f;
  // The last flag is the drive: the rear pair has it in every car, the front pair loses it when
  // rearDrive is set. BuildCarModel creates its wheel objects in this order.
  t.wheels = {
      {{x, mountY, front}, true, !h.rearDrive},
      {{-x, mountY, front}, true, !h.rearDrive},
      {{x, mountY, rear}, false, true},
      {{-x, mountY, rear}, false, true},
  };

  // The garage's bars: a better handling bar grips harder and steers
  // quicker, a better brake bar stops shorter. The stock car sits at the
  // defaults.
  const float hand = data_centre_initial::Car_HAND[i] - data_centre_initial::Car_HAND[0];
  // Both bars are taken as differences from car 0, so car 0 gets zero here and keeps the defaults
  // whatever its bars hold.
  const float brakes = data_centre_initial::Car_BRAKES[i] - data_centre_initial::Car_BRAKES[0];
  const VehicleTuning stock;
  // A handling bar 0.1 above car 0's adds 0.2 slip and 0.4 steer speed; a lower bar takes away
  // from the defaults.
  t.frictionSlip = stock.frictionSlip + 2.0f * hand;
  t.steerSpeed = stock.steerSpeed + 4.0f * hand;
  t.highSpeedSteerAngle = stock.highSpeedSteerAngle + 5.0f * hand;
  t.brakeDecel = stock.brakeDecel + 10.0f * brakes;
  return t;
}

}  // namespace skyramp
