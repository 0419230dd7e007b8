/*
 * Gives every entry of the sound table its own player on waking, then serves requests by searching
 * the table from the front. The first manager to wake stays across scene loads; a later one
 * destroys its object before making any players.
 */
#include "menus/AudioManager.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

void AudioManager::Awake() {
  if (instance_ && instance_.get() != this) {
    Object::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  Engine::Get().DontDestroyOnLoad(gameObject());
  for (Sound& s : sounds) {
    auto& src = gameObject().AddComponent<AudioSource>();
    src.SetClip(s.clip);
    src.SetVolume(s.volume);
    src.SetPitch(s.pitch);
    src.SetLoop(s.loop);
    s.source = &src;
    AudioSystem::Prewarm(s.clip);  // made off the main thread before the first press
  }
}

void AudioManager::play(const std::string& name) {
  for (Sound& s : sounds) {
    if (s.name != name) continue;
    if (AudioSource* src = s.source.get()) {
      // Read at each play, so a changed effects volume applies from the next request.
      src->SetVolume(DataCentre::SOUND);
      src->Play();
    }
    return;
  }
}

void AudioManager::Play(const std::string& name) {
  if (auto* m = instance()) m->play(name);
}

}  // namespace skyramp
