// Physics budgets, on a long winding track of 60 mesh pieces (about 800
// triangles each) with one car on it:
//   - one 120 Hz physics tick: under 0.2 ms
//   - a 60 s headless drive under the autopilot: at least 200x real time
// Run with --benchmark_repetitions=5 and read the medians.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "content/scenes/TestTrack.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/vehicle/Autopilot.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace skyramp {
namespace {

constexpr int kPieces = 60;
constexpr float kPieceLength = 50.0f;
constexpr int kFramesPerPiece = 40;

// The centre line: gentle S-bends along +Z.
MeshBuilder::PathFrame TrackFrame(float z) {
  const float x = 25.0f * std::sin(z / 180.0f);
  const float dx = 25.0f / 180.0f * std::cos(z / 180.0f);
  const glm::vec3 forward = glm::normalize(glm::vec3(dx, 0.0f, 1.0f));
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  return {{x, 0.0f, z}, glm::normalize(glm::cross(up, forward)), up};
}

void BuildLongTrack(Scene& s) {
  Object& ground = s.CreateObject("Ground");
  ground.transform().localPosition = {0.0f, -5.0f, kPieces * kPieceLength * 0.5f};
  ground.AddComponent<BoxCollider>(glm::vec3(400.0f, 1.0f, kPieces * kPieceLength + 400.0f));
  MeshBuilder::RoadStyle style{12.0f, 0.5f, 0.8f, 0.3f};
  for (int p = 0; p < kPieces; ++p) {
    std::vector<MeshBuilder::PathFrame> frames;
    for (int i = 0; i <= kFramesPerPiece; ++i)
      frames.push_back(TrackFrame((static_cast<float>(p) + static_cast<float>(i) / kFramesPerPiece) * kPieceLength));
    Object& piece = s.CreateObject("Piece" + std::to_string(p));
    const MeshPtr mesh = Finish(MeshBuilder::RoadStrip(frames, style));
    piece.AddComponent<MeshRenderer>(mesh, Material{});
    piece.AddComponent<MeshCollider>(mesh);
  }
  Object& car = BuildTestCar(s, {0.0f, 0.9f, 5.0f});
  auto* pilot = car.GetComponent<Autopilot>();
  std::vector<glm::vec3> route;
  for (float z = 5.0f; z < kPieces * kPieceLength - 20.0f; z += 10.0f) route.push_back(TrackFrame(z).position);
  pilot->SetRoute(route);
  pilot->SetEnabled(true);
}

std::size_t TrianglesPerPiece() {
  std::vector<MeshBuilder::PathFrame> frames;
  for (int i = 0; i <= kFramesPerPiece; ++i) frames.push_back(TrackFrame(static_cast<float>(i)));
  return MeshBuilder::RoadStrip(frames, {12.0f, 0.5f, 0.8f, 0.3f}).triangleCount();
}

struct Rig {
  Rig() {
    log::SetLevel(log::Level::Warn);
    OnScreenControls::ClearAll();
    OnScreenControls::SetControlType(ControlType::SteeringWheel);
    engine.scenes().Register("LongTrack", BuildLongTrack);
    engine.scenes().LoadNow(engine, 0);
    car = engine.Find("TestCar");
  }
  ~Rig() { OnScreenControls::ClearAll(); }
  Engine engine;
  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
  Object* car = nullptr;
};

// One 120 Hz physics tick while the car drives at speed, measured as a whole
// engine frame of 1/120 s (exactly one tick, plus the frame's own work and the
// once-per-frame check of static pieces): an upper bound for the tick alone.
void BM_PhysicsTick(benchmark::State& state) {
  Rig rig;
  for (int i = 0; i < 600; ++i) rig.engine.Frame(1.0f / 60.0f);  // up to speed
  auto* rb = rig.car->GetComponent<Rigidbody>();
  auto* pilot = rig.car->GetComponent<Autopilot>();
  const std::uint64_t ticksBefore = rig.world.tickCount();
  float slowest = 1e9f;
  for (auto _ : state) {
    rig.engine.Frame(Time::kFixedDeltaTime);
    if (rig.car->transform().position().z > kPieces * kPieceLength - 200.0f) {
      state.PauseTiming();
      // Back to the start, keeping the speed; the autopilot finds its place again.
      const glm::vec3 start = TrackFrame(50.0f).position + glm::vec3(0.0f, 0.9f, 0.0f);
      rb->Teleport(start, glm::quatLookAtLH(glm::normalize(TrackFrame(51.0f).position - TrackFrame(50.0f).position),
                                            glm::vec3(0, 1, 0)));
      pilot->SetEnabled(false);
      pilot->SetEnabled(true);
      state.ResumeTiming();
    }
    slowest = std::min(slowest, rig.car->GetComponent<VehicleController>()->speedKmh());
  }
  state.counters["ticks_per_frame"] =
      static_cast<double>(rig.world.tickCount() - ticksBefore) / static_cast<double>(state.iterations());
  state.counters["bodies"] = static_cast<double>(rig.world.bodyCount());
  state.counters["tris_per_piece"] = static_cast<double>(TrianglesPerPiece());
  state.counters["min_speed_kmh"] = slowest;
}
BENCHMARK(BM_PhysicsTick)->Unit(benchmark::kMicrosecond);

// A whole 60 s drive of the headless engine (3600 frames of 1/60 s).
void BM_HeadlessDrive60s(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>();
    state.ResumeTiming();
    for (int i = 0; i < 3600; ++i) rig->engine.Frame(1.0f / 60.0f);
    state.PauseTiming();
    benchmark::DoNotOptimize(rig->car->transform().position());
    state.counters["distance_m"] = rig->car->transform().position().z;
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessDrive60s)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace skyramp

BENCHMARK_MAIN();
