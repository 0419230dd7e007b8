#pragma once
// Recipes of the music tracks: chords, bass and drums from the synth, each a
// seamless loop (note tails and echoes wrap to the start) of a minute or more
// with sections of its own, so a track that repeats until the next level
// start does not wear out. Mono at 22.05 kHz to keep memory small (~3.5 MB a
// track, made only when first needed).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/Synth.hpp"

namespace skyramp::sounds {

constexpr int kMusicRate = 22050;

struct MusicRecipe {
  std::string name;
  float bpm;
  int bars;  // of 4 beats
  synth::Buffer (*render)();

  std::size_t frames() const;
  double seconds() const { return bars * 4.0 * 60.0 / bpm; }
};

// In list order: upbeat menu theme, driving groove, calm track, and last the
// spare (the game never draws the last track of its list).
const std::vector<MusicRecipe>& MusicRecipes();

}  // namespace skyramp::sounds
