// control / autopilot / car on the physics test track.
#include <gtest/gtest.h>

#include <string>

#include "app/AutomationDriver.hpp"
#include "app/HeadlessRunner.hpp"
#include "AppTestSupport.hpp"
#include "platform/vehicle/OnScreenControls.hpp"

namespace skyramp {
namespace {

// The on-screen controls are static and outlive a test, so they are cleared on the way in and on
// the way out. Otherwise a pedal left down by one test would drive the car in the next.
class CarCommandsTest : public ::testing::Test {
 protected:
  CarCommandsTest() : runner_(EngineSetupOptions{.testTrack = true}) { OnScreenControls::ClearAll(); }
  ~CarCommandsTest() override { OnScreenControls::ClearAll(); }
  // Returns a null Json when there is no answer, because a helper that returns a value can record
  // a failure but cannot use ASSERT to stop the test.
  Json Ok(const std::string& line) {
    auto out = driver_.Execute(line);
    EXPECT_TRUE(out && out->ok) << line << " answered " << (out ? out->answer.dump() : "nothing");
    return out ? out->answer : Json();
  }
  // The order of these members counts: the clean state is set up before the runner starts and torn
  // down after it, and the driver needs a runner that already exists.
  testing::CleanState state_;
  HeadlessRunner runner_;
  AutomationDriver driver_{runner_};
};

TEST_F(CarCommandsTest, GasDrivesTheCarAndItsStateIsReported) {
  ASSERT_TRUE(runner_.started());
  Ok("frames 30");  // settle on the wheels
  // Taken before the pedal goes down, as the baseline for both the speed and the distance checked
  // later.
  Json still = Ok("car");
  EXPECT_LT(still["speed"].get<double>(), 1.0);
  EXPECT_EQ(still["wheelsOnGround"], 4);
  EXPECT_EQ(still["engineRunning"], true);

  EXPECT_EQ(Ok("control gas down")["down"], true);
  EXPECT_TRUE(OnScreenControls::pressed(OnScreenControl::Gas));
  // The pedal stays down across commands until "up", so the car accelerates for all 120 frames,
  // two seconds at 60 frames a second.
  Ok("frames 120");
  Json moving = Ok("car");
  EXPECT_GT(moving["speed"].get<double>(), 10.0);
  EXPECT_GT(moving["position"][2].get<double>(), still["position"][2].get<double>() + 5.0) << "it drove along +Z";

  Ok("control gas up");
  EXPECT_FALSE(OnScreenControls::pressed(OnScreenControl::Gas));
}

TEST_F(CarCommandsTest, AutopilotTakesTheWheelAndGivesItBack) {
  EXPECT_EQ(Ok("autopilot on")["autopilot"], true);
  // No control is pressed here, so any speed after these four seconds comes from the autopilot.
  Ok("frames 240");
  EXPECT_GT(Ok("car")["speed"].get<double>(), 20.0);
  EXPECT_EQ(Ok("autopilot off")["autopilot"], false);
}

TEST_F(CarCommandsTest, ControlNamesAndStatesAreChecked) {
  // Each line below has one wrong word, and the error must quote that word along with the accepted
  // ones.
  auto bad = [&](const std::string& line) { return testing::ErrorOf(*driver_.Execute(line)); };
  EXPECT_EQ(bad("control wheel down"), "control: the control must be gas|brake|left|right|nitro, got 'wheel'");
  EXPECT_EQ(bad("control gas pressed"), "control: the state must be down|up, got 'pressed'");
  EXPECT_EQ(bad("autopilot maybe"), "autopilot: the state must be on|off, got 'maybe'");
}

// Kept out of the fixture because that one always starts on the test track, which has a car.
TEST(CarCommandsWithoutACar, SayThereIsNoCar) {
  testing::CleanState state;
  HeadlessRunner runner;  // starts in the splash scene: no car
  AutomationDriver driver(runner);
  EXPECT_EQ(testing::ErrorOf(*driver.Execute("car")), "car: no car is driving");
  EXPECT_EQ(testing::ErrorOf(*driver.Execute("autopilot on")), "autopilot: no car is driving");
}

}  // namespace
}  // namespace skyramp
