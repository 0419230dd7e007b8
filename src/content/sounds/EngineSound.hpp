#pragma once
// The running engine of a car: the "Engine" loop on an audio player of the
// car's own object, its pitch following the car's speed and its loudness the
// throttle. Put it on any object with a VehicleController. It follows the
// effects volume every frame and falls silent while the engine is off.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

class AudioSource;

class EngineSound : public Component {
 public:
  static constexpr float kIdlePitch = 0.6f;
  static constexpr float kTopPitch = 2.1f;

  // Share of the effects volume at full throttle; under the music and the
  // other effects so that they still cut through.
  float level = 0.42f;

  // Playback pitch of the loop at a speed: the idle note at rest, rising
  // steadily and levelling off towards kTopPitch at high speed; the same for
  // forward and reverse. Never falls as the speed grows.
  static float PitchFor(float speedKmh);
  // Loudness (0..1) for a throttle of 0..1: an idle murmur, a full roar at full throttle.
  static float LoudnessFor(float throttle);

  AudioSource* source() const { return source_.get(); }
  float currentPitch() const { return pitch_; }
  float currentLoudness() const { return loudness_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  Ref<AudioSource> source_;
  float pitch_ = kIdlePitch;
  float loudness_ = 0.0f;
  bool snap_ = true;  // the first frame takes the targets at once
};

}  // namespace skyramp
