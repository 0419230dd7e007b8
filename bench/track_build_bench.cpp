// Level build budget: planning and building the largest level's track,
// including the first physics tick that turns its meshes into BVH shapes,
// under 50 ms. Also prints "FIGURE track_build_ms_max N" over all levels.
// Run with --benchmark_repetitions=5 and read the medians.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "content/tracks/TrackBuilder.hpp"
#include "content/tracks/TrackCurriculum.hpp"
#include "content/tracks/TrackPlanner.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace skyramp {
namespace {

// Builds one level's track in a fresh headless engine and runs a frame.
void BuildLevel(int environment, int level) {
  Engine engine;
  engine.AddSystem<PhysicsWorld>();
  engine.scenes().Register("Level", [&](Scene& s) {
    Object& root = s.CreateObject("Track");
    track::BuildTrack(track::PlanTrack(environment, level), root);
  });
  engine.scenes().LoadNow(engine, 0);
  engine.Frame(1.0f / 60.0f);
}

// The level with the most road: the most to mesh and to collide.
std::pair<int, int> LargestLevel() {
  std::pair<int, int> best{1, 0};
  float most = 0.0f;
  for (int env : {1, 2})
    for (int i = 0; i < track::LevelCountOf(env); ++i) {
      const float len = track::PlanTrack(env, i).length;
      if (len > most) {
        most = len;
        best = {env, i};
      }
    }
  return best;
}

void BM_PlanLargestTrack(benchmark::State& state) {
  const auto [env, level] = LargestLevel();
  for (auto _ : state) benchmark::DoNotOptimize(track::PlanTrack(env, level));
}
BENCHMARK(BM_PlanLargestTrack)->Unit(benchmark::kMillisecond);

void BM_BuildLargestLevel(benchmark::State& state) {
  const auto [env, level] = LargestLevel();
  for (auto _ : state) BuildLevel(env, level);
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skyramp

int main(int argc, char** argv) {
  skyramp::log::SetLevel(skyramp::log::Level::Warn);
  double worst = 0.0;
  for (int env : {1, 2})
    for (int i = 0; i < skyramp::track::LevelCountOf(env); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      skyramp::BuildLevel(env, i);
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  std::printf("FIGURE track_build_ms_max %.1f\n", worst);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
