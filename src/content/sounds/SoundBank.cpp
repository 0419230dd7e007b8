/*
 * Lists every effect and music track once, on first use, as deferred clips whose lengths are known
 * before any sample is made. TheBank builds that table, and the public calls read it without
 * changing it. The two lists keep the recipes' order and the map serves lookup by name; all three
 * point to the same clips, so samples made through one are found through the others.
 */
#include "content/sounds/SoundBank.hpp"

#include <chrono>
#include <unordered_map>

#include "content/sounds/MusicTracks.hpp"
#include "content/sounds/SoundEffects.hpp"
#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

struct Bank {
  std::vector<std::pair<std::string, AudioClipPtr>> effects;
  std::vector<AudioClipPtr> music;
  std::unordered_map<std::string, AudioClipPtr> byName;
};

const Bank& TheBank() {
  static const Bank bank = [] {
    const auto start = std::chrono::steady_clock::now();
    Bank b;
    for (const auto& r : sounds::EffectRecipes()) {
      // The render lambda runs long after this loop, so it keeps a pointer to the list element.
      // That works because EffectRecipes returns a static list that is not changed once built.
      const sounds::EffectRecipe* recipe = &r;
      b.effects.emplace_back(r.name, AudioClip::Deferred(r.name, r.frames(), 1, sounds::kEffectRate,
                                                         [recipe] { return sounds::RenderFitted(*recipe); }));
    }
    for (const auto& r : sounds::MusicRecipes())
      b.music.push_back(AudioClip::Deferred(r.name, r.frames(), 1, sounds::kMusicRate, r.render));
    for (const auto& [name, clip] : b.effects) b.byName[name] = clip;
    // Music goes in after the effects, so a track sharing an effect's name would take over that
    // name in Get, while both stayed in their own lists.
    for (const auto& clip : b.music) b.byName[clip->name()] = clip;
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    log::Debug("sound bank: {} effects and {} music tracks listed in {:.2f} ms", b.effects.size(), b.music.size(), ms);
    return b;
  }();
  return bank;
}

}  // namespace

AudioClipPtr SoundBank::Get(std::string_view name) {
  const auto& map = TheBank().byName;
  if (auto it = map.find(std::string(name)); it != map.end()) return it->second;
  log::Warn("no sound named '{}'", name);
  return nullptr;
}

std::vector<AudioClipPtr> SoundBank::MusicTracks() { return TheBank().music; }

std::vector<std::string> SoundBank::EffectNames() {
  std::vector<std::string> out;
  for (const auto& e : TheBank().effects) out.push_back(e.first);
  return out;
}

void SoundBank::PrepareAll() {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& e : TheBank().effects) (void)e.second->samples();
  for (const auto& clip : TheBank().music) (void)clip->samples();
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  log::Debug("sound bank: every sound made in {:.0f} ms", ms);
}

void SoundBank::PrepareAllInBackground() {
  for (const auto& e : TheBank().effects) AudioClip::PrepareInBackground(e.second);
  for (const auto& clip : TheBank().music) AudioClip::PrepareInBackground(clip);
}

}  // namespace skyramp
