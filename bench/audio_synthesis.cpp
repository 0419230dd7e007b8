// How long our sounds take to synthesise. Budget: all effects (made when the
// sound bank is first used) well under 200 ms together; a music track, made
// on its first play, around 100 ms.
#include <benchmark/benchmark.h>

#include "content/sounds/MusicTracks.hpp"
#include "content/sounds/SoundEffects.hpp"

using namespace skyramp;

static void AllEffects(benchmark::State& state) {
  using Recipe = synth::Buffer (*)();
  const Recipe recipes[] = {&sounds::Click,          &sounds::Click2,         &sounds::Stars,
                            &sounds::LevelComplete1, &sounds::LevelComplete2, &sounds::NitroWhoosh,
                            &sounds::EngineLoop,     &sounds::Crash,          &sounds::Gift};
  for (auto _ : state)
    for (Recipe r : recipes) benchmark::DoNotOptimize(r());
}
BENCHMARK(AllEffects)->Unit(benchmark::kMillisecond);

static void MusicTrack(benchmark::State& state) {
  const auto& recipe = sounds::MusicRecipes()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(recipe.name);
  for (auto _ : state) benchmark::DoNotOptimize(recipe.render());
  state.counters["audio_s"] = recipe.seconds();
}
BENCHMARK(MusicTrack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
