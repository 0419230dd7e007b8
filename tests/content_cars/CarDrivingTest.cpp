// Every catalogue car on flat ground, headless: it lands on its wheels and
// stands still, drives off straight under the gas to its top speed, and
// pulls away as hard as its engine torque says.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "content/cars/CarCatalogue.hpp"
#include "content/cars/LevelCars.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/DataCentre.hpp"
#include "support/TestClock.hpp"

namespace skyramp::testing {
namespace {

// A world with one car for one test. Each instance has its own engine, but the on-screen controls
// are static, so they are cleared on both construction and destruction; otherwise a pedal still
// held at the end of one test would drive the next car.
class CarOnFlat {
 public:
  explicit CarOnFlat(int index, float dropFrom = 1.4f) {
    OnScreenControls::ClearAll();
    engine.AddSystem<PhysicsWorld>();
    // The builder runs during LoadNow and fills in car through the captured this, so the
    // controller can only be fetched after the load.
    engine.scenes().Register("Flat", [this, index, dropFrom](Scene& s) {
      Object& g = s.CreateObject("Ground");
      // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0.
      g.transform().localPosition = {0.0f, -0.5f, 0.0f};
      // Reaches 2000 m from the centre, so a car can drive for 30 s at an average of up to 240
      // km/h without leaving it.
      g.AddComponent<BoxCollider>(glm::vec3(4000.0f, 1.0f, 4000.0f));
      car = &BuildDrivableCar(s, index, {0.0f, kCarOriginHeight + dropFrom, 0.0f});
    });
    engine.scenes().LoadNow(engine, 0);
    vc = car->GetComponent<VehicleController>();
  }
  ~CarOnFlat() { OnScreenControls::ClearAll(); }

  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame; without it, a quotient such as 149.99 would
    // lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
  }
  // The y part of the up vector is the cosine of the tilt: 1 is level, 0 is on its side, and 0.995
  // is just under 6 degrees.
  float Upright() const { return car->transform().up().y; }

  Engine engine;
  Object* car = nullptr;
  VehicleController* vc = nullptr;
};

class EveryCar : public ::testing::TestWithParam<int> {};

TEST_P(EveryCar, LandsOnItsWheelsAndStandsStill) {
  CarOnFlat w(GetParam());
  w.Run(2.5f);
  EXPECT_EQ(w.vc->wheelsOnGround(), 4);
  EXPECT_GT(w.Upright(), 0.995f) << "level on its wheels";
  EXPECT_LT(w.vc->speedKmh(), 0.5f) << "at rest";
  EXPECT_NEAR(w.car->transform().position().y, kCarOriginHeight, 0.04f) << "rides at its own height";
  // Measured only after the car has settled, so the distance below is pure creep and not the
  // landing.
  const glm::vec3 before = w.car->transform().position();
  w.Run(2.0f);
  EXPECT_LT(glm::distance(before, w.car->transform().position()), 0.02f) << "does not creep";
}

TEST_P(EveryCar, DrivesOffStraightToItsTopSpeed) {
  CarOnFlat w(GetParam());
  w.Run(1.5f);
  OnScreenControls::Press(OnScreenControl::Gas);
  // Speed and tilt are tracked on each frame, because the values at the end would miss a short
  // overshoot or a brief lift of the nose. The 0.97 limit is a tilt of about 14 degrees.
  float top = 0.0f, worstUpright = 1.0f;
  for (int i = 0; i < 30 * 60; ++i) {
    w.engine.Frame(kFrame);
    top = std::max(top, w.vc->speedKmh());
    worstUpright = std::min(worstUpright, w.Upright());
  }
  EXPECT_GT(w.vc->forwardSpeedKmh(), w.vc->maxSpeed - 1.0f) << "reaches its top speed";
  EXPECT_LE(top, w.vc->maxSpeed + 0.5f) << "and not past it";
  EXPECT_GT(worstUpright, 0.97f) << "stays flat on the road";
  EXPECT_LT(std::fabs(w.car->transform().position().x), 2.0f) << "runs straight";
  EXPECT_GT(w.car->transform().position().z, 300.0f);
}

TEST_P(EveryCar, BrakesToAStopAndStaysUpright) {
  CarOnFlat w(GetParam());
  w.Run(1.5f);
  OnScreenControls::Press(OnScreenControl::Gas);
  w.Run(7.0f);
  OnScreenControls::Release(OnScreenControl::Gas);
  OnScreenControls::Press(OnScreenControl::Brake);
  float t = 0.0f;
  // The time limit keeps a car that never stops from hanging the test; it then leaves with t near
  // 10 and fails the three-second check.
  while (w.vc->forwardSpeedKmh() > 0.5f && t < 10.0f) {
    w.engine.Frame(kFrame);
    t += kFrame;
  }
  EXPECT_LT(t, 3.0f) << "stops from its top speed within three seconds";
  // The brake is let go before the last second, so the car has to stay put without it.
  OnScreenControls::Release(OnScreenControl::Brake);
  w.Run(1.0f);
  EXPECT_LT(w.vc->speedKmh(), 1.0f) << "and stays stopped";
  EXPECT_GT(w.Upright(), 0.98f);
  EXPECT_EQ(w.vc->wheelsOnGround(), 4);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so catalogue names cannot contain spaces or repeat.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryCar, ::testing::Range(0, kCatalogueCarCount),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(CarCatalogue(p.param).name); });

// Seconds from rest to 60 km/h.
float PullAway(int index) {
  // A drop of only 0.1 m settles well within the run below, so the timing starts from rest.
  CarOnFlat w(index, 0.1f);
  w.Run(1.5f);
  OnScreenControls::Press(OnScreenControl::Gas);
  for (float t = 0.0f; t < 15.0f; t += kFrame) {
    w.engine.Frame(kFrame);
    if (w.vc->forwardSpeedKmh() >= 60.0f) return t;
  }
  // A car that never gets to 60 km/h returns a time far above the five-second limit, so it fails
  // there and not unnoticed.
  return 99.0f;
}

TEST(CarDriving, MoreTorquePullsAwayFaster) {
  // Each time is measured once up front, since a measurement builds a whole engine and the pair
  // loop would repeat it many times.
  std::vector<float> times;
  for (int i = 0; i < kCatalogueCarCount; ++i) times.push_back(PullAway(i));
  for (int a = 0; a < kCatalogueCarCount; ++a)
    for (int b = 0; b < kCatalogueCarCount; ++b)
      if (data_centre_initial::Car_ACCEL_ORIGNAL[static_cast<std::size_t>(a)] <
          data_centre_initial::Car_ACCEL_ORIGNAL[static_cast<std::size_t>(b)]) {
        // The 0.05 s of slack is three frames at 60 per second, so near-equal cars do not fail on
        // frame rounding.
        EXPECT_LT(times[static_cast<std::size_t>(b)], times[static_cast<std::size_t>(a)] + 0.05f)
            << "car " << b << " has more torque than car " << a;
      }
  EXPECT_LT(*std::max_element(times.begin(), times.end()), 5.0f);
}

// Metres from 90 km/h to a stop with the brake held.
float StoppingDistance(int index) {
  CarOnFlat w(index, 0.1f);
  w.Run(1.5f);
  OnScreenControls::Press(OnScreenControl::Gas);
  // The frame cap also ends the run for a car that does not reach 90 km/h; its braking then starts
  // from whatever speed it has.
  for (int i = 0; i < 20 * 60 && w.vc->forwardSpeedKmh() < 90.0f; ++i) w.engine.Frame(kFrame);
  OnScreenControls::Release(OnScreenControl::Gas);
  OnScreenControls::Press(OnScreenControl::Brake);
  // Taken before the first braked frame, so any delay in the brakes counts as distance.
  const glm::vec3 from = w.car->transform().position();
  for (int i = 0; i < 10 * 60 && w.vc->forwardSpeedKmh() > 0.5f; ++i) w.engine.Frame(kFrame);
  return glm::distance(from, w.car->transform().position());
}

TEST(CarDriving, BetterBrakesStopShorter) {
  std::vector<float> metres;
  for (int i = 0; i < kCatalogueCarCount; ++i) metres.push_back(StoppingDistance(i));
  for (int a = 0; a < kCatalogueCarCount; ++a)
    for (int b = 0; b < kCatalogueCarCount; ++b)
      if (data_centre_initial::Car_BRAKES[static_cast<std::size_t>(a)] <
          data_centre_initial::Car_BRAKES[static_cast<std::size_t>(b)]) {
        // At 25 m/s a car covers about 0.42 m per frame at 60 frames per second, so 0.3 m of slack
        // is less than one frame of travel.
        EXPECT_LT(metres[static_cast<std::size_t>(b)], metres[static_cast<std::size_t>(a)] + 0.3f)
            << "car " << b << " has better brakes than car " << a;
      }
  // 90 km/h is 25 m/s, so stopping within 30 m takes an average of 25² / 60, about 10.4 m/s².
  for (float m : metres) EXPECT_LT(m, 30.0f);
}

}  // namespace
}  // namespace skyramp::testing
