/*
 * Carries source state to device voices once per frame and brings positions back. Each tracked
 * source has an entry with its voice, the last command seen and a life token; the source pointer
 * may be used only while that token says alive. A frame drops dead entries, pushes requests,
 * advances the device and then reads back, so sources report positions that include the current
 * frame.
 */
#include "platform/audio/AudioSystem.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace skyramp {

namespace {
VoiceParams ParamsOf(const AudioSource& s, bool paused) {
  VoiceParams p;
  p.volume = s.volume();
  p.pitch = s.pitch();
  p.loop = s.loop();
  p.paused = paused;
  p.ignoreListenerPause = s.ignoreListenerPause();
  return p;
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
  log::Debug("audio system on the {} device", device_->name());
}

AudioSystem::~AudioSystem() {
  for (Entry& e : entries_) Release(e);
}

void AudioSystem::Track(AudioSource& source) {
  if (source.tracked_) return;
  source.tracked_ = true;
  Entry e;
  e.source = &source;
  e.token = source.lifeToken();
  // A first Play moves command_ from 0 to 1, so the entry starts at 0 and Push sees a difference.
  e.command = source.command_ - 1;  // differs, so the pending request is seen
  entries_.push_back(e);
}

bool AudioSystem::Alive(const Entry& e) {
  auto t = e.token.lock();
  return t && t->alive;
}

void AudioSystem::Release(Entry& e) {
  if (e.voice) device_->Stop(e.voice);
  e.voice = 0;
}

void AudioSystem::Prewarm(const AudioClipPtr& clip) {
  if (!clip || clip->ready() || !Engine::Exists()) return;
  AudioSystem* sys = Engine::Get().system<AudioSystem>();
  // An inaudible device gets no background synthesis; StartVoice makes the same exception and
  // starts without waiting for samples.
  if (sys && sys->device().audible()) AudioClip::PrepareInBackground(clip);
}

void AudioSystem::SetListenerPaused(bool paused) {
  listenerPaused_ = paused;
  device_->SetListenerPaused(paused);
}

void AudioSystem::StartVoice(Entry& e) {
  AudioSource& s = *e.source;
  e.waiting = false;
  if (device_->audible() && s.clip_ && !s.clip_->ready()) {
    AudioClip::PrepareInBackground(s.clip_);
    // The source keeps its Playing or Paused state meanwhile, with time 0, and Push retries each
    // frame until the clip is ready.
    e.waiting = true;
    return;
  }
  e.voice = device_->Start(s.clip_, ParamsOf(s, s.state_ == AudioSource::State::Paused));
  // A refused start resets the source, so isPlaying() does not stay true for a sound that has no
  // voice.
  if (!e.voice) {
    s.state_ = AudioSource::State::Stopped;
    s.time_ = 0.0;
  }
}

void AudioSystem::Push(Entry& e) {
  AudioSource& s = *e.source;
  // Any start or stop since the last frame lands here. The old voice goes first, so Play after
  // Play restarts from the beginning.
  if (e.command != s.command_) {
    e.command = s.command_;
    Release(e);
    e.waiting = false;
    if (s.state_ != AudioSource::State::Stopped) StartVoice(e);
    return;
  }
  if (e.waiting) {
    if (s.state_ == AudioSource::State::Stopped) {
      e.waiting = false;
    } else if (s.clip_ && s.clip_->ready()) {
      StartVoice(e);
    }
    return;
  }
  if (e.voice) device_->Update(e.voice, ParamsOf(s, s.state_ == AudioSource::State::Paused));
}

void AudioSystem::ReadBack(Entry& e) {
  if (!e.voice) return;
  AudioSource& s = *e.source;
  if (!device_->IsPlaying(e.voice)) {
    // The voice ended by itself, so only the id is forgotten; the entry stays for the next Play.
    e.voice = 0;
    s.state_ = AudioSource::State::Stopped;
    s.time_ = 0.0;
    return;
  }
  s.time_ = device_->Position(e.voice);
}

void AudioSystem::OnEndFrame(Engine& engine) {
  // Must come before Push, which dereferences the source without checking it.
  std::erase_if(entries_, [this](Entry& e) {
    if (Alive(e)) return false;
    Release(e);
    return true;
  });
  for (Entry& e : entries_) Push(e);
  device_->Advance(static_cast<double>(engine.time().unscaledDelta));
  for (Entry& e : entries_) ReadBack(e);
}

void AudioSystem::OnSceneUnloading(Engine&, Scene& scene) {
  std::erase_if(entries_, [&](Entry& e) {
    const bool gone = !Alive(e) || &e.source->gameObject().scene() == &scene;
    if (gone) {
      Release(e);
      // A source that is still alive may play again, and with the flag cleared its next Play
      // registers it anew.
      if (Alive(e)) e.source->tracked_ = false;
    }
    return gone;
  });
}

}  // namespace skyramp
