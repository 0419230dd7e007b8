#pragma once
// Recipes of the game's sound effects, synthesised at 44.1 kHz mono. Each is
// a pure function: the same call gives the same samples.
#include <vector>

#include "platform/audio/Synth.hpp"

namespace skyramp::sounds {

constexpr int kEffectRate = 44100;

synth::Buffer Click();           // short, soft UI tick
synth::Buffer Click2();          // lighter swish, for browsing cars
synth::Buffer Stars();           // bright chime, one per star shown
synth::Buffer LevelComplete1();  // jingle: arpeggio up to a held chord
synth::Buffer LevelComplete2();  // jingle: little fanfare
synth::Buffer NitroWhoosh();
synth::Buffer EngineLoop();      // seamless loop; the game varies its pitch
synth::Buffer Crash();
synth::Buffer Gift();            // pick-up sparkle

// The effects in the sound bank's order, with the length each is given: the
// bank makes them on first use, so their lengths are known beforehand (a
// recipe's sound fits inside its length; what is left is silence).
struct EffectRecipe {
  const char* name;
  double seconds;
  synth::Buffer (*render)();
  std::size_t frames() const { return synth::Frames(seconds, kEffectRate); }
};
const std::vector<EffectRecipe>& EffectRecipes();
// A recipe's samples fitted to its length.
synth::Buffer RenderFitted(const EffectRecipe& recipe);

}  // namespace skyramp::sounds
