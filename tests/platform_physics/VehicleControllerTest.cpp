// The car controller on flat ground: drive, cap, engine, steering, inputs, stability.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "content/scenes/TestTrack.hpp"
#include "platform/core/Time.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "platform/vehicle/VehicleStatus.hpp"
#include "PhysicsTestKit.hpp"

namespace skyramp::testing {
namespace {

class VehicleTest : public PhysicsTest {
 protected:
  // A positive slope tilts the ground about X so that it falls towards +Z, the way the car faces
  // without a rotation. The second of settling at the end is part of the call, so callers get a
  // car that has already been simulated for a while.
  void LoadFlat(float slopeDegrees = 0.0f, glm::vec3 start = {0.0f, 0.9f, 0.0f},
                glm::quat rot = glm::quat(1, 0, 0, 0)) {
    Load([=](Scene& s) {
      Object& g = Ground(s, 0.0f, 6000.0f);
      g.transform().localRotation = glm::angleAxis(glm::radians(slopeDegrees), glm::vec3(1, 0, 0));
      BuildTestCar(s, start, rot);
    });
    car = &Find("TestCar");
    vc = car->GetComponent<VehicleController>();
    Run(1.0f);  // settle on the wheels
  }
  // Seconds of holding the gas until the speedometer shows `kmh` (or -1).
  float TimeTo(float kmh, float limit = 20.0f) {
    // The gas stays pressed after the return. Several tests rely on this to keep accelerating or
    // to hold the speed, and others must release it themselves.
    OnScreenControls::Press(OnScreenControl::Gas);
    for (float t = 0.0f; t < limit; t += kFrame) {
      engine.Frame(kFrame);
      // t counts the frames before this one, so the frame just run is added.
      if (vc->forwardSpeedKmh() >= kmh) return t + kFrame;
    }
    // A car that never gets there fails a lower bound such as the 4 seconds expected of the stock
    // car.
    return -1.0f;
  }

  // Both point into the current scene, and each LoadFlat renews them. Tests that call Load
  // directly have to set them themselves.
  Object* car = nullptr;
  VehicleController* vc = nullptr;
};

struct CapCase {
  float maxSpeed;
  float torque;
};

class VehicleCapTest : public VehicleTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(VehicleCapTest, AcceleratesToItsCapAndNotPastIt) {
  LoadFlat();
  // Cap and torque are set on a car that is already running, as gameplay code would change them.
  vc->maxSpeed = GetParam().maxSpeed;
  vc->engineTorque = GetParam().torque;
  OnScreenControls::Press(OnScreenControl::Gas);
  float top = 0.0f;
  // The highest speed of all frames is kept, since the final speed alone would hide a brief
  // overshoot.
  Run(15.0f, [&] { top = std::max(top, vc->speedKmh()); });
  EXPECT_LE(top, GetParam().maxSpeed + 0.5f) << "never past the cap";
  EXPECT_GE(vc->speedKmh(), GetParam().maxSpeed - 0.5f) << "and holding it";
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleCapTest,
                         ::testing::Values(CapCase{100.0f, 20000.0f}, CapCase{150.0f, 22000.0f},
                                           CapCase{210.0f, 25000.0f}));

TEST_F(VehicleTest, StockCarReachesHundredInFourToSixSeconds) {
  LoadFlat();
  const float t = TimeTo(100.0f);
  EXPECT_GE(t, 4.0f);
  EXPECT_LE(t, 6.0f);
}

TEST_F(VehicleTest, NitroTorqueAndTopSpeedAreClearlyFelt) {
  LoadFlat();
  const float stock = TimeTo(100.0f);
  // As the game's booster does it: more torque and a higher cap.
  vc->engineTorque = 25000.0f;
  vc->maxSpeed = 180.0f;
  // The gas is still down from TimeTo, so the new values act on a car already doing 100.
  Run(3.0f);
  EXPECT_GT(vc->speedKmh(), 150.0f) << "three seconds of nitro from 100";

  // A fresh car from rest, so that the boosted time is comparable with the stock one.
  LoadFlat();
  vc->engineTorque = 25000.0f;
  const float boosted = TimeTo(100.0f);
  EXPECT_LT(boosted, stock * 0.85f);
}

TEST_F(VehicleTest, ControllerOwnNitroUsesTheNitroValuesWhileHeld) {
  LoadFlat();
  // The rest of the test only means something when the controller reads the nitro control itself,
  // so it stops here otherwise.
  ASSERT_TRUE(vc->handlesNitro);
  TimeTo(100.0f);
  OnScreenControls::Press(OnScreenControl::Nitro);
  Run(4.0f);
  EXPECT_GT(vc->speedKmh(), 150.0f);
  // The status shows the cap in force, not a fixed setting: 180 while nitro is held, and 100 one
  // frame after it is let go.
  EXPECT_FLOAT_EQ(vc->status().maxSpeed, 180.0f);
  OnScreenControls::Clear(OnScreenControl::Nitro);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(vc->status().maxSpeed, 100.0f);
}

TEST_F(VehicleTest, StoppedEngineGivesNoFurtherAcceleration) {
  LoadFlat();
  TimeTo(60.0f);
  vc->StopEngine();
  EXPECT_FALSE(vc->engineRunning());
  const float start = vc->speedKmh();
  float previous = start;
  bool rose = false;
  Run(5.0f, [&] {
    // Each frame is compared with the one before it, not with the start. A brief push after some
    // coasting could stay below the starting speed and go unnoticed. The 0.01 absorbs small
    // numeric noise.
    rose = rose || vc->speedKmh() > previous + 0.01f;
    previous = vc->speedKmh();
  });
  EXPECT_FALSE(rose) << "the gas is still held, but the speed only falls";
  EXPECT_LT(vc->speedKmh(), start - 1.0f) << "coasting slows it";
  EXPECT_GT(vc->speedKmh(), start - 20.0f) << "but it still rolls";

  // The gas was never released, so restarting the engine has to be enough to make the car pull
  // again.
  vc->StartEngine();
  const float before = vc->speedKmh();
  Run(1.0f);
  EXPECT_GT(vc->speedKmh(), before + 10.0f);
}

TEST_F(VehicleTest, TopSpeedChangesAreHonouredOnTheNextTick) {
  LoadFlat();
  TimeTo(100.0f);
  // One more second lets the speed settle at the cap, so that the gain after raising it comes from
  // the new cap alone.
  Run(1.0f);
  float before = vc->speedKmh();
  vc->maxSpeed = 150.0f;
  engine.Frame(kFrame);
  EXPECT_GT(vc->speedKmh(), before + 0.2f) << "a raised cap lets it pull again at once";

  Run(6.0f);
  before = vc->speedKmh();
  ASSERT_GT(before, 140.0f);
  vc->maxSpeed = 100.0f;
  engine.Frame(kFrame);
  EXPECT_LT(vc->speedKmh(), before - 0.2f) << "a lowered cap slows it at once";
  float lowest = before;
  // The lowest speed is tracked because a car that braked hard and then recovered to 100 would
  // pass the final check.
  Run(8.0f, [&] { lowest = std::min(lowest, vc->speedKmh()); });
  EXPECT_NEAR(vc->speedKmh(), 100.0f, 0.5f);
  EXPECT_GT(lowest, 99.0f) << "it settles on the new cap, it does not stop dead";
}

TEST_F(VehicleTest, TorqueChangeIsHonouredOnTheNextTick) {
  LoadFlat();
  // 30 is far below the cap, so the cap does not limit either gain. The two frames are measured
  // back to back at nearly the same speed, which leaves the torque as the main difference.
  TimeTo(30.0f);
  float v0 = vc->speedKmh();
  engine.Frame(kFrame);
  const float stockGain = vc->speedKmh() - v0;
  vc->engineTorque = 25000.0f;
  v0 = vc->speedKmh();
  engine.Frame(kFrame);
  const float nitroGain = vc->speedKmh() - v0;
  // The expected ratio is 25000 / 20000 = 1.25, with 20000 as the stock torque.
  EXPECT_NEAR(nitroGain / stockGain, 1.25f, 0.1f);
}

TEST_F(VehicleTest, BrakeStopsTheCarThenReversesSlowly) {
  LoadFlat();
  TimeTo(100.0f);
  // TimeTo leaves the gas held, and it would work against the brake.
  OnScreenControls::Release(OnScreenControl::Gas);
  OnScreenControls::Press(OnScreenControl::Brake);
  float t = 0.0f;
  // The time limit ends the loop for a car that never stops, and the check on t then fails.
  while (vc->forwardSpeedKmh() > 1.0f && t < 10.0f) {
    engine.Frame(kFrame);
    t += kFrame;
  }
  EXPECT_LT(t, 3.0f) << "from 100 to standstill";
  // The brake is still held: once the car stands, the same control drives it backwards, up to a
  // separate reversing speed of about 30.
  Run(8.0f);
  EXPECT_LT(vc->forwardSpeedKmh(), -20.0f) << "holding the brake backs up";
  EXPECT_GT(vc->forwardSpeedKmh(), -30.5f) << "at reversing speed only";
}

struct RestCase {
  const char* name;
  float slopeDegrees;
};

class VehicleRestTest : public VehicleTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(VehicleRestTest, ParkedCarNeitherCreepsNorJitters) {
  LoadFlat(GetParam().slopeDegrees, {0.0f, 0.9f, 0.0f});
  // Together with the second in LoadFlat the car gets 3 s to settle before its resting place is
  // recorded.
  Run(2.0f);
  const glm::vec3 start = car->transform().position();
  float drift = 0.0f;
  // Keeps the largest distance seen, so a car that rocks back and forth is caught even if it ends
  // where it began.
  Run(10.0f, [&] { drift = std::max(drift, glm::length(car->transform().position() - start)); });
  EXPECT_LT(drift, 0.005f);
  EXPECT_EQ(vc->wheelsOnGround(), 4);
  // 0.99 allows a tilt of about 8 degrees, so a car standing flush on the 6 degree slope, with an
  // up.y of about 0.995, still passes.
  EXPECT_GT(car->transform().up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleRestTest,
                         ::testing::Values(RestCase{"Flat", 0.0f}, RestCase{"GentleSlope", 6.0f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct DropCase {
  const char* name;
  float height;
  float rollDegrees;
  float pitchDegrees;
};

class VehicleDropTest : public VehicleTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(VehicleDropTest, LandsOnItsWheelsAndSettles) {
  const DropCase& c = GetParam();
  // The right-hand factor acts first, so pitch is applied before roll. The cases below use only
  // one of them at a time, and the order does not affect them.
  const glm::quat tilt = glm::angleAxis(glm::radians(c.rollDegrees), glm::vec3(0, 0, 1)) *
                         glm::angleAxis(glm::radians(c.pitchDegrees), glm::vec3(1, 0, 0));
  LoadFlat(0.0f, {0.0f, c.height, 0.0f}, tilt);
  // A fall from 6 takes about 1.1 s, so some of it happens after LoadFlat has returned. These 3 s
  // cover the landing and the settling.
  Run(3.0f);
  EXPECT_EQ(vc->wheelsOnGround(), 4);
  EXPECT_GT(car->transform().up().y, 0.99f);
  EXPECT_LT(vc->speedKmh(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleDropTest,
                         ::testing::Values(DropCase{"Level", 3.0f, 0.0f, 0.0f}, DropCase{"Rolled", 6.0f, 30.0f, 0.0f},
                                           DropCase{"NoseDown", 6.0f, 0.0f, 25.0f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(VehicleTest, FullLockAtSpeedTurnsRightWithoutRollingOver) {
  LoadFlat();
  TimeTo(100.0f);
  // The gas is still held, so the car turns under power at its top speed.
  OnScreenControls::SetWheel(1.0f);
  float lowestUp = 1.0f;
  // The minimum over the whole turn is kept, because the car could tip and come back. The bound of
  // 0.9 equals a lean of about 26 degrees.
  Run(4.0f, [&] { lowestUp = std::min(lowestUp, car->transform().up().y); });
  EXPECT_GT(lowestUp, 0.9f) << "leans a little at most";
  // The driver's right, facing +Z, is +X (the camera is left-handed).
  EXPECT_GT(car->transform().position().x, 10.0f);
  EXPECT_EQ(vc->wheelsOnGround(), 4);
}

struct SteerCase {
  const char* name;
  ControlType type;
  OnScreenControl control;
  float amount;
  // The expected result, which is 0 where the pressed control does not belong to the chosen type.
  float steering;
};

class VehicleSteerTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(VehicleSteerTest, ReadsOnlyTheControlsOfItsControlType) {
  const SteerCase& c = GetParam();
  LoadFlat();
  // The type is changed after the car has been built and has run for a second, so the controller
  // must read it while driving and not just at the start.
  VehicleController::SetControlType(c.type);
  EXPECT_EQ(VehicleController::GetControlType(), c.type);
  OnScreenControls::Press(c.control, c.amount);
  // A full second rather than one frame leaves time for steering that moves gradually towards its
  // input.
  Run(1.0f);
  EXPECT_NEAR(vc->steering(), c.steering, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, VehicleSteerTest,
    ::testing::Values(SteerCase{"ArrowRight", ControlType::Arrows, OnScreenControl::Right, 1.0f, 1.0f},
                      SteerCase{"ArrowLeft", ControlType::Arrows, OnScreenControl::Left, 1.0f, -1.0f},
                      SteerCase{"ArrowsIgnoreWheel", ControlType::Arrows, OnScreenControl::Wheel, 1.0f, 0.0f},
                      SteerCase{"WheelHalfLeft", ControlType::SteeringWheel, OnScreenControl::Wheel, -0.5f, -0.5f},
                      SteerCase{"WheelIgnoresArrows", ControlType::SteeringWheel, OnScreenControl::Right, 1.0f, 0.0f}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct DeviceCase {
  const char* name;
  // Feeds events into the engine's input. Nothing releases them, so the keys and axes stay held
  // for the rest of the test.
  std::function<void(Input&)> press;
  float throttle, brake, steer;
  bool nitro;
};

class VehicleDeviceTest : public VehicleTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(VehicleDeviceTest, KeyboardAndGamepadDriveTheCar) {
  const DeviceCase& c = GetParam();
  LoadFlat();
  c.press(engine.input());
  engine.Frame(kFrame);
  // This is the input as read, so a single frame is enough here, while the steering test above
  // gives its value a second.
  const auto& in = vc->driverInput();
  EXPECT_FLOAT_EQ(in.throttle, c.throttle);
  EXPECT_FLOAT_EQ(in.brake, c.brake);
  EXPECT_FLOAT_EQ(in.steer, c.steer);
  EXPECT_EQ(in.nitro, c.nitro);

  // The key or pad is still held, so the zeros below can only come from this switch.
  vc->readDeviceInput = false;
  engine.Frame(kFrame);
  // Only the steer is signed and needs fabs: a throttle of 1 and a steer of -1 would otherwise add
  // up to 0 and hide both.
  EXPECT_FLOAT_EQ(vc->driverInput().throttle + vc->driverInput().brake + std::fabs(vc->driverInput().steer), 0.0f);
  EXPECT_FALSE(vc->driverInput().nitro);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, VehicleDeviceTest,
    ::testing::Values(
        DeviceCase{"Up", [](Input& i) { i.OnKey(Key::Up, true); }, 1, 0, 0, false},
        DeviceCase{"W", [](Input& i) { i.OnKey(Key::W, true); }, 1, 0, 0, false},
        DeviceCase{"Space", [](Input& i) { i.OnKey(Key::Space, true); }, 0, 1, 0, false},
        DeviceCase{"S", [](Input& i) { i.OnKey(Key::S, true); }, 0, 1, 0, false},
        DeviceCase{"A", [](Input& i) { i.OnKey(Key::A, true); }, 0, 0, -1, false},
        DeviceCase{"Right", [](Input& i) { i.OnKey(Key::Right, true); }, 0, 0, 1, false},
        DeviceCase{"Shift", [](Input& i) { i.OnKey(Key::LeftShift, true); }, 0, 0, 0, true},
        DeviceCase{"N", [](Input& i) { i.OnKey(Key::N, true); }, 0, 0, 0, true},
        DeviceCase{"PadTriggers",
                   [](Input& i) {
                     i.SetPadConnected(true);
                     // Trigger travel is passed on in proportion, so half a pull gives a throttle
                     // of 0.5 and a quarter a brake of 0.25.
                     i.OnPadAxis(PadAxis::TriggerRight, 0.5f);
                     i.OnPadAxis(PadAxis::TriggerLeft, 0.25f);
                   },
                   0.5f, 0.25f, 0, false},
        DeviceCase{"PadStickAndA",
                   [](Input& i) {
                     i.SetPadConnected(true);
                     i.OnPadAxis(PadAxis::LeftX, -0.5f);
                     i.OnPadButton(PadButton::A, true);
                   },
                   0, 0, -0.5f, true}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct ThinCase {
  const char* name;
  bool ramp;  // a thin plate to drive up, or a thin wall to hit
};

class VehicleThinTest : public VehicleTest, public ::testing::WithParamInterface<ThinCase> {};

TEST_P(VehicleThinTest, NoTunnellingThroughThinPiecesAtTopSpeed) {
  const bool ramp = GetParam().ramp;
  Load([ramp](Scene& s) {
    Ground(s, 0.0f, 3000.0f);
    BuildTestCar(s, {0.0f, 0.9f, 0.0f});
    // 210 km/h is about 58 m/s, or about 0.49 m per tick at 120 Hz, nearly five times the wall's
    // thickness of 0.1. A check made only at the end of each tick could miss it.
    Object& thin = StaticBox(s, "Thin", {0.0f, 0.0f, 700.0f}, ramp ? glm::vec3(12, 0.15f, 24) : glm::vec3(30, 4, 0.1f));
    if (ramp) {
      // 12 degrees up, its front edge sunk into the ground.
      thin.transform().localRotation = glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0));
      // Half the plate's length is 12, and 12 * sin(12 degrees) = about 2.49. With its centre at
      // 2.49 - 0.1 = 2.39, the front edge lies at about -0.1, so the wheels meet no step.
      thin.transform().localPosition = {0.0f, 12.0f * std::sin(glm::radians(12.0f)) - 0.1f, 700.0f};
    } else {
      // The wall is 4 high, so a centre at 2 stands it on the ground.
      thin.transform().localPosition.y = 2.0f;
    }
  });
  car = &Find("TestCar");
  vc = car->GetComponent<VehicleController>();
  vc->maxSpeed = 210.0f;
  vc->engineTorque = 25000.0f;
  OnScreenControls::Press(OnScreenControl::Gas);
  float fastest = 0.0f, highest = 0.0f, furthest = 0.0f;
  Run(20.0f, [&] {
    const glm::vec3 p = car->transform().position();
    // Speed counts only before z = 688, where the plate begins. This shows the car arrived fast,
    // whatever the impact did afterwards.
    if (p.z < 688.0f) fastest = std::max(fastest, vc->speedKmh());
    // The window covers the plate itself, whose far end is about 4.9 high. A car that went through
    // it would stay near the ground and miss the bound of 3.
    if (p.z > 690.0f && p.z < 712.0f) highest = std::max(highest, p.y);
    furthest = std::max(furthest, p.z);
  });
  EXPECT_GT(fastest, 205.0f) << "it meets the piece at top speed";
  if (ramp) {
    EXPECT_GT(highest, 3.0f) << "it drives up the plate, not through it";
  } else {
    EXPECT_LT(furthest, 700.0f) << "the wall stops it";
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleThinTest,
                         ::testing::Values(ThinCase{"PlateRamp", true}, ThinCase{"Wall", false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(VehicleTest, TimeScaleZeroHoldsTheCarWhereItIs) {
  LoadFlat();
  TimeTo(80.0f);
  Time::SetTimeScale(0.0f);
  const glm::vec3 at = car->transform().position();
  Run(2.0f);
  // Exact equality, because with no game time passing the car may not move even by a rounding
  // error.
  EXPECT_EQ(car->transform().position(), at);
  Time::SetTimeScale(1.0f);
  Run(0.5f);
  // 80 km/h is about 22 m/s, which gives about 11 m in half a second. A car that lost its speed
  // during the pause would fall short of 8 m.
  EXPECT_GT(car->transform().position().z, at.z + 8.0f) << "and it carries on at speed afterwards";
}

TEST_F(VehicleTest, DisabledControllerIgnoresTheControlsUntilEnabled) {
  Load([](Scene& s) {
    Ground(s, 0.0f, 600.0f);
    BuildTestCar(s, {0.0f, 0.9f, 0.0f}).GetComponent<VehicleController>()->SetEnabled(false);
  });
  car = &Find("TestCar");
  vc = car->GetComponent<VehicleController>();
  OnScreenControls::Press(OnScreenControl::Gas);
  Run(2.0f);
  EXPECT_LT(glm::length(car->GetComponent<Rigidbody>()->velocity()), 0.1f);
  // The gas was pressed while the controller was off and is not pressed again, so it must pick up
  // a control that is already held.
  vc->SetEnabled(true);
  Run(2.0f);
  EXPECT_GT(vc->speedKmh(), 30.0f);
}

TEST_F(VehicleTest, StatusDescribesTheActiveCar) {
  EXPECT_FALSE(ActiveVehicleStatus(engine).has_value()) << "no car yet";
  LoadFlat();
  vc->maxSpeed = 120.0f;
  vc->engineTorque = 21000.0f;
  TimeTo(50.0f);
  // No frame runs between this call and the checks, so the values must match the live controller.
  const auto status = ActiveVehicleStatus(engine);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(FindActiveVehicle(engine), vc);
  EXPECT_NEAR(status->speedKmh, vc->speedKmh(), 1e-4f);
  EXPECT_GE(status->speedKmh, 50.0f);
  EXPECT_FLOAT_EQ(status->maxSpeed, 120.0f);
  EXPECT_FLOAT_EQ(status->engineTorque, 21000.0f);
  EXPECT_TRUE(status->engineRunning);
  EXPECT_TRUE(status->enabled);
  EXPECT_EQ(status->wheelsOnGround, 4);
  EXPECT_NEAR(status->position.z, car->transform().position().z, 1e-4f);
}

TEST_F(VehicleTest, BadTuningFallsBackToWorkingValues) {
  Load([](Scene& s) {
    Ground(s, 0.0f, 600.0f);
    Object& c = BuildTestCar(s, {0.0f, 0.9f, 0.0f});
    auto* v = c.GetComponent<VehicleController>();
    // The bad values are set while the scene is being built, before its first frame. NaN is the
    // harder case, as it would spread into every force computed from it.
    v->tuning.mass = -5.0f;
    v->tuning.suspensionStiffness = std::nanf("");
    v->maxSpeed = std::nanf("");
  });
  vc = Find("TestCar").GetComponent<VehicleController>();
  Run(2.0f);
  EXPECT_EQ(vc->wheelsOnGround(), 4);
  // The negative mass must not reach the Rigidbody, which gets 1200 instead. Four wheels on the
  // ground show that the suspension works despite its NaN stiffness.
  EXPECT_NEAR(Find("TestCar").GetComponent<Rigidbody>()->mass(), 1200.0f, 1e-3f);
}

TEST(OnScreenControlsTest, PressClearAndNames) {
  // The state is static and this test has no fixture to reset it, so it clears everything itself
  // at the start and near the end.
  OnScreenControls::ClearAll();
  OnScreenControls::Press(OnScreenControl::Gas, 3.0f);
  EXPECT_TRUE(OnScreenControls::pressed(OnScreenControl::Gas));
  EXPECT_FLOAT_EQ(OnScreenControls::value(OnScreenControl::Gas), 1.0f) << "clamped to a full press";
  OnScreenControls::SetWheel(-2.0f);
  EXPECT_FLOAT_EQ(OnScreenControls::value(OnScreenControl::Wheel), -1.0f);
  OnScreenControls::SetWheel(0.0f);
  EXPECT_FALSE(OnScreenControls::pressed(OnScreenControl::Wheel)) << "a centred wheel is let go";
  // NaN has to become 0, not a full press. A plain clamp does not ensure this, since comparisons
  // with NaN are false.
  OnScreenControls::Press(OnScreenControl::Brake, std::nanf(""));
  EXPECT_FLOAT_EQ(OnScreenControls::value(OnScreenControl::Brake), 0.0f);

  OnScreenControls::Press(OnScreenControl::Nitro);
  OnScreenControls::Clear(OnScreenControl::Nitro);
  EXPECT_FALSE(OnScreenControls::pressed(OnScreenControl::Nitro));
  EXPECT_TRUE(OnScreenControls::pressed(OnScreenControl::Gas)) << "clearing one leaves the others";
  OnScreenControls::ClearAll();
  EXPECT_FALSE(OnScreenControls::pressed(OnScreenControl::Gas));

  // Lookup ignores upper and lower case, and an unknown name gives an empty optional rather than
  // some default control.
  EXPECT_EQ(OnScreenControls::FromName("NITRO"), OnScreenControl::Nitro);
  EXPECT_EQ(OnScreenControls::FromName("wheel"), OnScreenControl::Wheel);
  EXPECT_FALSE(OnScreenControls::FromName("horn").has_value());
  EXPECT_EQ(OnScreenControls::Name(OnScreenControl::Left), "left");
}

}  // namespace
}  // namespace skyramp::testing
