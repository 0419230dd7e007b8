#include "platform/audio/AudioListener.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"

namespace skyramp {

namespace {
// Kept when no audio system runs, so the flag still reads back.
bool g_pausedWithoutSystem = false;

AudioSystem* System() { return Engine::Exists() ? Engine::Get().system<AudioSystem>() : nullptr; }
}  // namespace

void AudioListener::SetPause(bool paused) {
  if (AudioSystem* s = System()) {
    s->SetListenerPaused(paused);
  } else {
    g_pausedWithoutSystem = paused;
  }
}

bool AudioListener::IsPaused() {
  if (AudioSystem* s = System()) return s->listenerPaused();
  return g_pausedWithoutSystem;
}

}  // namespace skyramp
