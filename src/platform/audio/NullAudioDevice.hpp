#pragma once
// A device that makes no sound but keeps time: each playing voice advances by
// the real frame time times its pitch and ends at its clip's end, exactly as a
// real device would. Used headless, in tests, and when no sound card opens.
#include <unordered_map>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/VoiceClock.hpp"

namespace skyramp {

class NullAudioDevice final : public AudioDevice {
 public:
  std::string_view name() const override { return "null"; }
  bool audible() const override { return false; }

  VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetListenerPaused(bool paused) override { listenerPaused_ = paused; }
  void Advance(double realSeconds) override;
  std::size_t voiceCount() const override { return voices_.size(); }

 private:
  std::unordered_map<VoiceId, VoiceClock> voices_;
  VoiceId next_ = 1;
  bool listenerPaused_ = false;
};

}  // namespace skyramp
