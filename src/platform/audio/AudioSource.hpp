#pragma once
// An audio player on an object: a clip with volume, pitch and loop flag.
//
// Requests take effect at the end of the frame, when the AudioSystem hands
// them to the device; what the source reports is consistent at once:
//   Play()      from the start; a sound still playing restarts. isPlaying() is
//               true from this call until a non-looping clip has played out.
//   Stop()      isPlaying() false, time() 0.
//   Pause()     holds the position; isPlaying() false until UnPause().
// The global pause (AudioListener::SetPause) holds every source but leaves
// isPlaying() true, so "if it is not playing, start it" does not restart music
// behind a pause screen.
//
// Disabling the component or deactivating its object stops the sound; with
// playOnAwake set, each enable plays the clip. Without an AudioSystem in the
// engine nothing is heard and positions do not move.
#include <cstdint>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

namespace skyramp {

class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 3.0f;

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops the source (the same clip changes nothing).
  void SetClip(AudioClipPtr clip);

  float volume() const { return volume_; }
  // Clamped to 0..1; a non-finite value is refused with a warning.
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  // Clamped to kMinPitch..kMaxPitch; a non-finite value is refused with a warning.
  void SetPitch(float p);
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  // Keeps playing under the global pause (for sounds of the pause screen itself).
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool on) { ignoreListenerPause_ = on; }

  void Play();
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(time_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  void Track();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool ignoreListenerPause_ = false;

  State state_ = State::Stopped;
  double time_ = 0.0;
  // Bumped by every start and stop, so the system sees a restart even when
  // Play() follows Play() or Stop() follows Play() within one frame.
  std::uint32_t command_ = 0;
  bool tracked_ = false;
};

}  // namespace skyramp
