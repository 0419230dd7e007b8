#pragma once
// Sound through SDL_mixer. A voice is a mixer channel playing an endless
// silent chunk; an effect registered on the channel writes the clip into it,
// resampled for the pitch. SDL_mixer has no pitch of its own, and this way a
// pitch that changes every frame (the engine) glides without stutter and
// without a cache of pitched copies. The effect also keeps the playback
// position, and marks the end of a non-looping clip so the channel is freed.
//
// Volume is the channel's volume; the global pause pauses channels. When all
// channels are busy a voice is kept silently on a clock, so game logic still
// sees it end on time. Only one such device can be open at a time.
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.hpp"

namespace skyramp {

class SdlMixerAudioDevice final : public AudioDevice {
 public:
  static constexpr int kChannels = 32;

  // Opens the default output; nullptr, with the reason in `whyNot`, when there is none.
  static std::unique_ptr<SdlMixerAudioDevice> Open(std::string* whyNot = nullptr);
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  std::string_view name() const override { return "SDL_mixer"; }
  bool audible() const override { return true; }

  VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetListenerPaused(bool paused) override;
  void Advance(double realSeconds) override;
  std::size_t voiceCount() const override;

  int outputRate() const;
  int outputChannels() const;

 private:
  struct Impl;
  explicit SdlMixerAudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// SDL_mixer when an output opens, else the silent device (said once, at debug level).
std::unique_ptr<AudioDevice> CreateBestAudioDevice();

}  // namespace skyramp
