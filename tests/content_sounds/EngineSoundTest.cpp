// The engine sound of a car: its pitch follows the speed, its loudness the
// throttle and the effects volume, and it falls silent with the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/scenes/TestTrack.hpp"
#include "content/sounds/EngineSound.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "platform_physics/PhysicsTestKit.hpp"
#include "state/DataCentre.hpp"

namespace skyramp::testing {
namespace {

TEST(EngineSoundPitch, RisesWithEverySpeedStepAndStaysInRange) {
  float last = EngineSound::PitchFor(0.0f);
  EXPECT_FLOAT_EQ(last, EngineSound::kIdlePitch);
  // Each step must rise and yet stay below kTopPitch, so the curve has to approach the top without
  // reaching it: a plain clamp would go flat and fail the first check.
  for (float v = 5.0f; v <= 400.0f; v += 5.0f) {
    const float p = EngineSound::PitchFor(v);
    EXPECT_GT(p, last) << v << " km/h";
    EXPECT_LT(p, EngineSound::kTopPitch) << v << " km/h";
    EXPECT_FLOAT_EQ(EngineSound::PitchFor(-v), p) << "reverse sounds the same";
    last = p;
  }
  EXPECT_GE(EngineSound::PitchFor(100.0f) / EngineSound::PitchFor(0.0f), 2.0f)
      << "rest to 100 km/h climbs more than an octave, so the speed is heard";
  // The whole range must fit what an AudioSource can play, or the limits there would flatten the
  // ends of the curve.
  EXPECT_LE(EngineSound::kTopPitch, AudioSource::kMaxPitch);
  EXPECT_GE(EngineSound::kIdlePitch, AudioSource::kMinPitch);
  // A NaN passes through ordinary arithmetic, so it needs handling of its own to end up at the
  // idle pitch.
  EXPECT_FLOAT_EQ(EngineSound::PitchFor(std::numeric_limits<float>::quiet_NaN()), EngineSound::kIdlePitch);
}

TEST(EngineSoundPitch, LoudnessGrowsWithThrottleFromAnIdleMurmur) {
  // Pairs of throttle and expected loudness. Between 0 and 1 the line is 0.45 + 0.55 × throttle,
  // so 0.5 gives 0.725; -1 and 3 are held at the ends.
  const float cases[][2] = {{-1.0f, 0.45f}, {0.0f, 0.45f}, {0.5f, 0.725f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
  for (const auto& [throttle, loudness] : cases)
    EXPECT_NEAR(EngineSound::LoudnessFor(throttle), loudness, 1e-5) << throttle;
  EXPECT_NEAR(EngineSound::LoudnessFor(std::numeric_limits<float>::quiet_NaN()), 0.45f, 1e-5);
}

class EngineSoundTest : public PhysicsTest {
 protected:
  EngineSoundTest() {
    // DataCentre is static and a test below changes SOUND, so each test starts by putting the
    // initial values back.
    DataCentre::ResetToInitialValues();
    engine.AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
  }
  // Has to run before a test uses car, sound or src(), which are null or unusable until then. The
  // final second lets the car settle and the sound start.
  void LoadCar() {
    Load([](Scene& s) {
      Ground(s, 0.0f, 6000.0f);
      BuildTestCar(s, {0.0f, 0.9f, 0.0f}).AddComponent<EngineSound>();
    });
    car = Find("TestCar").GetComponent<VehicleController>();
    sound = Find("TestCar").GetComponent<EngineSound>();
    Run(1.0f);
  }
  AudioSource& src() { return *sound->source(); }

  VehicleController* car = nullptr;
  EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, AnIdlingCarHumsTheEngineLoopQuietly) {
  LoadCar();
  // src() dereferences the source unchecked, so this must hold before the first use of it.
  ASSERT_NE(sound->source(), nullptr);
  EXPECT_TRUE(src().isPlaying());
  EXPECT_TRUE(src().loop());
  ASSERT_NE(src().clip(), nullptr);
  EXPECT_EQ(src().clip()->name(), "Engine");
  EXPECT_NEAR(src().pitch(), EngineSound::kIdlePitch, 0.05f);
  // Volume is a product of three factors; at zero throttle the last is 0.45, so with the other two
  // at 1 this would expect 0.45.
  EXPECT_NEAR(src().volume(), DataCentre::SOUND * sound->level * EngineSound::LoudnessFor(0.0f), 0.01f);
}

TEST_F(EngineSoundTest, ThePitchClimbsAsTheCarGainsSpeed) {
  LoadCar();
  car->maxSpeed = 250.0f;  // no cap within the test
  OnScreenControls::Press(OnScreenControl::Gas);
  float lastPitch = src().pitch(), lastSpeed = car->speedKmh();
  for (int second = 0; second < 6; ++second) {
    Run(1.0f);
    SCOPED_TRACE(car->speedKmh());
    EXPECT_GT(car->speedKmh(), lastSpeed);
    EXPECT_GT(src().pitch(), lastPitch) << "faster is higher";
    // Under full gas the source plays 6% above the pure speed curve: where PitchFor gives 1.5,
    // about 1.59 is expected.
    EXPECT_NEAR(src().pitch(), EngineSound::PitchFor(car->speedKmh()) * 1.06f, 0.05f);
    lastPitch = src().pitch();
    lastSpeed = car->speedKmh();
  }
  // At full throttle LoudnessFor is 1 and drops out of the product.
  EXPECT_NEAR(src().volume(), DataCentre::SOUND * sound->level, 0.01f) << "full throttle, full roar";
  OnScreenControls::Release(OnScreenControl::Gas);
  // lastPitch still holds the value from the last second under gas, so any fall while coasting
  // shows against it.
  Run(3.0f);
  EXPECT_LT(src().pitch(), lastPitch) << "coasting down, the note falls";
}

TEST_F(EngineSoundTest, FollowsTheEffectsVolumeEveryFrame) {
  LoadCar();
  DataCentre::SOUND = 0.0f;
  Run(0.1f);
  EXPECT_FLOAT_EQ(src().volume(), 0.0f);
  // Turning the volume back up checks that zero only muted the sound and did not end it for good.
  DataCentre::SOUND = 0.6f;
  Run(1.0f);
  EXPECT_GT(src().volume(), 0.0f);
}

TEST_F(EngineSoundTest, FallsSilentWhenTheEngineStopsOrTheControllerIsOff) {
  LoadCar();
  car->StopEngine();
  Run(1.5f);
  EXPECT_FALSE(src().isPlaying()) << "a stopped engine is silent";
  // Restarting in between shows that silence is not final, and makes sure the sound is playing
  // before the second way of stopping it is tried.
  car->StartEngine();
  Run(0.5f);
  EXPECT_TRUE(src().isPlaying());
  car->SetEnabled(false);  // a car parked before its level starts
  Run(1.5f);
  EXPECT_FALSE(src().isPlaying());
}

}  // namespace
}  // namespace skyramp::testing
