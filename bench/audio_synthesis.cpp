// How long our sounds take to synthesise. None of it is on the first frame:
// the bank only lists its clips (BankListing, must stay well under 1 ms) and
// the samples are made on the audio worker thread. Budgets for the worker:
// all effects together under ~200 ms, a music track around 100-300 ms, so the
// first music is heard well within a second of launch.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/sounds/MusicTracks.hpp"
#include "content/sounds/SoundBank.hpp"
#include "content/sounds/SoundEffects.hpp"

using namespace skyramp;

// The first use of the bank, as at start-up (it is made once per process).
static void BankListing(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SoundBank::Get("Click"));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BankListing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void AllEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& r : sounds::EffectRecipes()) benchmark::DoNotOptimize(sounds::RenderFitted(r));
}
BENCHMARK(AllEffects)->Unit(benchmark::kMillisecond);

static void Effect(benchmark::State& state) {
  const auto& list = sounds::EffectRecipes();
  const auto i = static_cast<std::size_t>(state.range(0));
  if (i >= list.size()) {
    state.SkipWithError("no such effect");
    return;
  }
  const auto& recipe = list[i];
  state.SetLabel(recipe.name);
  for (auto _ : state) benchmark::DoNotOptimize(sounds::RenderFitted(recipe));
}
BENCHMARK(Effect)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

static void MusicTrack(benchmark::State& state) {
  const auto& list = sounds::MusicRecipes();
  const auto i = static_cast<std::size_t>(state.range(0));
  if (i >= list.size()) {
    state.SkipWithError("no such track");
    return;
  }
  const auto& recipe = list[i];
  state.SetLabel(recipe.name);
  for (auto _ : state) benchmark::DoNotOptimize(recipe.render());
  state.counters["audio_s"] = recipe.seconds();
}
BENCHMARK(MusicTrack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
