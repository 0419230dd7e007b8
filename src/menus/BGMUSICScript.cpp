/*
 * Keeps one music player running by polling it every frame, and maps the quality setting to a
 * platform level, applied once at start. Other code asks for a new track by setting the static
 * CanChangeMusic; the next Update clears it, draws a track and starts it in the same frame.
 */
#include "menus/BGMUSICScript.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/QualitySettings.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

int PlatformQualityFor(int qualityChoice) {
  switch (qualityChoice) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 5;
    default: return -1;
  }
}

bool ApplyQualityChoice(int qualityChoice) {
  const int level = PlatformQualityFor(qualityChoice);
  if (level < 0) return false;
  QualitySettings::SetQualityLevel(level);
  return true;
}

int BGMUSICScript::DrawTrack(std::size_t count) {
  if (count == 0) return -1;
  if (count == 1) return 0;
  // The upper bound is exclusive: four tracks give Range(0, 3), so 0, 1 or 2.
  return Random::Range(0, static_cast<int>(count) - 1);
}

AudioSource* BGMUSICScript::player() {
  auto* src = gameObject().GetComponent<AudioSource>();
  return src ? src : &gameObject().AddComponent<AudioSource>();
}

void BGMUSICScript::GiveRandomTrack() {
  const int i = DrawTrack(MainMenuSound.size());
  if (i < 0) return;  // no music to play
  AudioSource* p = player();
  p->Stop();
  p->SetClip(MainMenuSound[static_cast<std::size_t>(i)]);
}

void BGMUSICScript::Start() {
  // A request left in the static flag would make the first Update replace the track drawn below.
  CanChangeMusic = false;
  Engine::Get().DontDestroyOnLoad(gameObject());
  ApplyQualityChoice(DataCentre::Quality_Level);
  GiveRandomTrack();
  // The first track is made first; the others that can be drawn follow, so a
  // level start finds its new track ready.
  if (AudioSource* p = player()) AudioSystem::Prewarm(p->clip());
  // Written as i + 1 < size() because size() - 1 would wrap on an empty list.
  for (std::size_t i = 0; i + 1 < MainMenuSound.size(); ++i) AudioSystem::Prewarm(MainMenuSound[i]);
}

void BGMUSICScript::Update() {
  AudioSource* p = player();
  p->SetVolume(DataCentre::MUSIC);
  if (CanChangeMusic) {
    CanChangeMusic = false;
    GiveRandomTrack();
  }
  // Starts a newly set clip, and also restarts the same clip once it has ended.
  if (!p->isPlaying() && p->clip()) p->Play();
}

}  // namespace skyramp
