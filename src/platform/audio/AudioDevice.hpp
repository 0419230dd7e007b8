#pragma once
// What the audio system asks of a sound output: voices that play a clip from
// its start with a volume, a pitch and a loop flag, a global pause, and the
// playback position read back each frame. The device owns the timing: a voice
// that has played its clip to the end reports IsPlaying() false.
//
// Implemented by NullAudioDevice (silent, headless) and, in the SDL backend, by
// SdlMixerAudioDevice. All calls come from the main thread.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.hpp"

namespace skyramp {

using VoiceId = std::uint32_t;  // 0 is "no voice"

struct VoiceParams {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed factor, > 0
  bool loop = false;
  bool paused = false;               // paused by its own source
  bool ignoreListenerPause = false;  // keeps playing under the global pause
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual std::string_view name() const = 0;
  // False for a device that makes no sound.
  virtual bool audible() const = 0;

  // Starts `clip` from its beginning; 0 when it cannot be played (no clip, no samples).
  virtual VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params) = 0;
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // False once stopped or, for a non-looping clip, played to the end. Unknown ids are not playing.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual double Position(VoiceId voice) const = 0;

  // The global pause: voices hold their positions and resume.
  virtual void SetListenerPaused(bool paused) = 0;
  // Once per frame with the real (unscaled) frame time.
  virtual void Advance(double realSeconds) = 0;

  virtual std::size_t voiceCount() const = 0;
};

}  // namespace skyramp
