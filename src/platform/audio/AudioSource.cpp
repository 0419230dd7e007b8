/*
 * Holds what the game asked for and never touches the device. Starts and stops change state_ and
 * bump command_, which AudioSystem compares at the end of the frame; volume, pitch, loop and pause
 * are simply read from the fields then.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

namespace skyramp {

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (state_ != State::Stopped) Stop();
}

void AudioSource::SetVolume(float v) {
  // Tested before the clamp, because std::clamp would let NaN through.
  if (!std::isfinite(v)) {
    log::Warn("audio source on '{}': volume {} refused", gameObject().name(), v);
    return;
  }
  volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
  if (!std::isfinite(p)) {
    log::Warn("audio source on '{}': pitch {} refused", gameObject().name(), p);
    return;
  }
  pitch_ = std::clamp(p, kMinPitch, kMaxPitch);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warn("audio source on '{}' is disabled and cannot play", gameObject().name());
    return;
  }
  // Bumped even when the clip turns out empty, so a voice from an earlier Play is still released.
  ++command_;
  time_ = 0.0;
  if (!clip_ || clip_->empty()) {
    state_ = State::Stopped;
    return;
  }
  state_ = State::Playing;
  Track();
}

void AudioSource::Stop() {
  if (state_ == State::Stopped) return;
  ++command_;
  state_ = State::Stopped;
  time_ = 0.0;
}

void AudioSource::Pause() {
  // No command bump: a new command would make the system restart the voice and lose its position.
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Track() {
  // A source registers on its first successful Play and stays registered until the system drops
  // it.
  if (tracked_) return;
  AudioSystem* sys = Engine::Exists() ? Engine::Get().system<AudioSystem>() : nullptr;
  if (!sys) {
    static bool told = false;
    if (!told) log::Debug("no audio system: sounds are not played and do not advance");
    told = true;
    return;
  }
  sys->Track(*this);
}

}  // namespace skyramp
