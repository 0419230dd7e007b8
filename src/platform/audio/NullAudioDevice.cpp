/*
 * Keeps one clock for each started voice in a map keyed by voice id, so a voice lives as long as
 * its entry: Start adds it, and Stop or an Advance that reaches the clip's end removes it. Unknown
 * ids are ignored, or read as position 0.
 */
#include "platform/audio/NullAudioDevice.hpp"

#include <iterator>

namespace skyramp {

VoiceId NullAudioDevice::Start(const AudioClipPtr& clip, const VoiceParams& params) {
  if (!clip || clip->empty()) return 0;
  const VoiceId id = next_++;
  if (next_ == 0) next_ = 1;  // 0 means "no voice"
  voices_[id] = VoiceClock{0.0, clip->length(), params};
  return id;
}

void NullAudioDevice::Update(VoiceId voice, const VoiceParams& params) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

bool NullAudioDevice::IsPlaying(VoiceId voice) const { return voices_.contains(voice); }

double NullAudioDevice::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioDevice::Advance(double realSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    // erase returns the next iterator, so dropping an ended voice does not break the walk.
    it = it->second.Advance(realSeconds, listenerPaused_) ? std::next(it) : voices_.erase(it);
  }
}

}  // namespace skyramp
