/*
 * Loops one engine clip and steers its pitch and volume from the VehicleController on the same
 * object. Awake adds the silent source, and each Update turns speed and throttle into targets,
 * eases pitch and loudness towards them, then starts or stops playback.
 */
#include "content/sounds/EngineSound.hpp"

#include <algorithm>
#include <cmath>

#include "content/sounds/SoundBank.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {
constexpr float kSpeedScale = 95.0f;    // km/h where the pitch has gone ~63% of its way up
constexpr float kLoadPitch = 0.06f;     // pressing the gas lifts the note a little
constexpr float kAirRev = 0.25f;        // wheels off the ground spin up
constexpr float kPitchLag = 0.08f;      // seconds; the revs follow the speed closely
constexpr float kLoudnessLag = 0.15f;
constexpr float kSilent = 0.004f;

// Keeps the value when no time has passed. The easing is exponential, so it does not depend on the
// frame rate: after one lag about 37 percent of the gap is left.
float Follow(float current, float target, float dt, float lag) {
  if (!(dt > 0.0f)) return current;
  return target + (current - target) * std::exp(-dt / lag);
}
}  // namespace

float EngineSound::PitchFor(float speedKmh) {
  if (!std::isfinite(speedKmh)) return kIdlePitch;
  const float v = std::abs(speedKmh);
  // At 95 km/h this gives 0.6 + 1.5 * 0.632, about 1.55.
  return kIdlePitch + (kTopPitch - kIdlePitch) * (1.0f - std::exp(-v / kSpeedScale));
}

float EngineSound::LoudnessFor(float throttle) {
  if (!std::isfinite(throttle)) throttle = 0.0f;
  return 0.45f + 0.55f * std::clamp(throttle, 0.0f, 1.0f);
}

void EngineSound::Awake() {
  auto& src = gameObject().AddComponent<AudioSource>();
  src.SetClip(SoundBank::Get("Engine"));
  src.SetLoop(true);
  src.SetVolume(0.0f);
  src.SetPitch(kIdlePitch);
  source_ = &src;
  AudioSystem::Prewarm(src.clip());
}

void EngineSound::OnEnable() { snap_ = true; }

void EngineSound::OnDisable() {
  if (AudioSource* src = source_.get()) src->Stop();
}

void EngineSound::Update() {
  AudioSource* src = source_.get();
  if (!src || !src->isActiveAndEnabled()) return;
  const VehicleController* car = gameObject().GetComponent<VehicleController>();
  const bool running = car && car->enabled() && car->engineRunning();

  float pitchTarget = kIdlePitch, loudTarget = 0.0f;
  if (running) {
    const float throttle = std::clamp(car->driverInput().throttle, 0.0f, 1.0f);
    pitchTarget = PitchFor(car->speedKmh()) * (1.0f + kLoadPitch * throttle);
    // Free wheels rev in proportion to the throttle, so coasting through a jump adds nothing.
    if (car->wheelsOnGround() == 0) pitchTarget += kAirRev * throttle;
    loudTarget = LoudnessFor(throttle);
  }
  const float dt = Time::unscaledDeltaTime();
  // After enabling, jumps to the targets, as the old values may be long out of date.
  if (snap_) {
    pitch_ = pitchTarget;
    loudness_ = running ? loudTarget : 0.0f;
    snap_ = false;
  } else {
    pitch_ = Follow(pitch_, pitchTarget, dt, kPitchLag);
    loudness_ = Follow(loudness_, loudTarget, dt, kLoudnessLag);
  }

  src->SetPitch(pitch_);
  src->SetVolume(DataCentre::SOUND * level * loudness_);
  // Switching off fades first: playback stops once loudness falls under 0.004, about 0.8 s after
  // full throttle.
  if (!running && loudness_ < kSilent) {
    src->Stop();
  } else if (!src->isPlaying() && !src->isPaused()) {
    src->Play();
  }
}

}  // namespace skyramp
