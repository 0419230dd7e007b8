// Whole-game figures on the headless runner (no window, a virtual 1/60 s
// clock), in the largest level found by building every track:
//
//   level_build_ms       the level scene built and its first frame run (track
//                        copy, colliders, car placement), after the main menu
//   logic_frame_ms       one steady frame of the level under the autopilot (after
//                        its start-up), everything but drawing (p50; p99 too)
//   allocs_per_frame     heap allocations (operator new) per steady frame
//   headless_x_real      a 60 s autopilot drive as a multiple of real time
//   complete_frame_ms    the frame that opens the level-complete screen, with
//                        its saves (synced) to a folder under $SKYRAMP_BENCH_DIR;
//                        complete_frame_nosync_ms the same with syncs switched off
//
// Output: "FIGURE key value" lines for scripts/bench, "INFO ..." for people.
//   game_bench [--only NAME[,NAME...]] [--level ENV LEVEL] [--trace-allocs N]
// --trace-allocs prints the call stacks of the first N allocations of the
// steady frames (addresses resolve with addr2line -Cfe game_bench).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutomationDriver.hpp"
#include "app/HeadlessRunner.hpp"
#include "gameplay/GameMaster.hpp"
#include "gameplay/LevelCompleteController.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/device/Files.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "platform/vehicle/VehicleStatus.hpp"
#include "state/DataCentre.hpp"
#include "support/AllocHook.hpp"
#include "support/Figures.hpp"
#include "support/Levels.hpp"

namespace skyramp::bench {
namespace {

constexpr float kFrame = HeadlessRunner::kFrameTime;
constexpr int kBuilds = 5;
// Past the level's start-up: controls at 0.5 s, the banner asked for at 4 s
// and shown once its ad has loaded 1.5 s later.
constexpr int kWarmFrames = 480;
constexpr int kSteadyFrames = 900;    // 15 s of driving
constexpr int kDriveFrames = 3600;    // 60 s
constexpr int kCompleteRuns = 3;

struct Options {
  std::set<std::string> only;
  int env = 0, level = -1;
  int traceAllocs = 0;
  bool wants(const std::string& f) const { return only.empty() || only.count(f) > 0; }
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--only" && i + 1 < argc) {
      std::stringstream list(argv[++i]);
      for (std::string f; std::getline(list, f, ',');) o.only.insert(f);
    } else if (a == "--level" && i + 2 < argc) {
      o.env = std::atoi(argv[++i]);
      o.level = std::atoi(argv[++i]);
    } else if (a == "--trace-allocs" && i + 1 < argc) {
      o.traceAllocs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: game_bench [--only NAME[,NAME...]] [--level ENV LEVEL] [--trace-allocs N]\n");
      std::exit(2);
    }
  }
  return o;
}

class Game {
 public:
  Game() : driver_(runner_) {
    if (!runner_.started()) Die("the game did not start");
    Run("wait-screen MainMenuController 30");
    empty_ = runner_.engine().scenes().Register("BenchEmpty", [](Scene&) {});
  }

  Engine& engine() { return runner_.engine(); }
  void Step() { runner_.StepFrame(); }

  void Run(const std::string& line) {
    auto out = driver_.Execute(line);
    if (out && !out->ok) Die("'" + line + "' failed: " + AutomationDriver::Dump(out->answer));
  }

  // As the garage's Play does, then the frame in which the level starts.
  void Play(const LevelSize& L) {
    Run("play " + std::to_string(L.environment) + " " + std::to_string(L.level));
    Step();
  }

  // The level's scene from an empty one: what a restart or a load from the
  // garage costs, less the loading screen.
  double BuildLevel(int env, int level) {
    engine().scenes().LoadNow(engine(), empty_);
    Step();
    DataCentre::EnvID = env;
    DataCentre::CurrentLevel = level;
    DataCentre::Save();
    const int index = engine().scenes().IndexOf(env == 2 ? "GamePlay02" : "GamePlay01");
    const double t0 = NowMs();
    engine().scenes().LoadNow(engine(), index);
    engine().Frame(kFrame);
    return NowMs() - t0;
  }

  bool LevelRunning() const {
    const GameMaster* gm = GameMaster::instance.get();
    return gm && !gm->isLevelComplete && !gm->isFail;
  }

  [[noreturn]] static void Die(const std::string& why) {
    std::fprintf(stderr, "game_bench: %s\n", why.c_str());
    std::exit(1);
  }

 private:
  HeadlessRunner runner_;
  AutomationDriver driver_;
  int empty_ = -1;
};

void LevelBuild(Game& g, const LevelSize& L) {
  std::vector<double> ms;
  for (int i = 0; i < kBuilds; ++i) ms.push_back(g.BuildLevel(L.environment, L.level));
  Figure("level_build_first_ms", ms.front());
  Figure("level_build_ms", Percentile(ms, 50));
}

void SteadyFrames(Game& g, const LevelSize& L, int traceAllocs) {
  std::vector<double> ms;
  ms.reserve(kSteadyFrames);  // the bench's own bookkeeping stays out of the traces
  std::uint64_t allocs = 0, worst = 0;
  int framesWithAllocs = 0, starts = 0;
  // A level that ends (finish or crash) is started again; the frame that
  // ended it is an event, not a steady frame, and is left out.
  while (static_cast<int>(ms.size()) < kSteadyFrames) {
    if (++starts > 20) Game::Die("the level keeps ending during the warm-up");
    g.BuildLevel(L.environment, L.level);
    g.Run("autopilot on");
    for (int i = 0; i < kWarmFrames; ++i) g.Step();
    if (!g.LevelRunning()) continue;
    if (traceAllocs > 0) ArmAllocationTrace(traceAllocs);
    while (static_cast<int>(ms.size()) < kSteadyFrames) {
      const std::uint64_t a0 = AllocationCount();
      const double t0 = NowMs();
      g.engine().Frame(kFrame);
      const double t1 = NowMs();
      const std::uint64_t n = AllocationCount() - a0;
      if (!g.LevelRunning()) break;
      ms.push_back(t1 - t0);
      allocs += n;
      worst = std::max(worst, n);
      if (n > 0) ++framesWithAllocs;
    }
    if (traceAllocs > 0) DisarmAllocationTrace();
  }
  if (traceAllocs > 0) PrintAllocationTraces(stderr);
  const double frames = static_cast<double>(ms.size());
  if (const VehicleController* car = FindActiveVehicle(g.engine()))
    Info("car after the steady frames: " + std::to_string(car->speedKmh()) + " km/h, at z " +
         std::to_string(car->transform().position().z));
  Info("steady frames measured: " + std::to_string(ms.size()) + " in " + std::to_string(starts) + " start(s) of the level");
  Figure("logic_frame_ms", Percentile(ms, 50));
  Figure("logic_frame_p99_ms", Percentile(ms, 99));
  Figure("allocs_per_frame", frames > 0 ? static_cast<double>(allocs) / frames : 0.0);
  Figure("allocs_worst_frame", static_cast<double>(worst));
  Figure("frames_with_allocs", framesWithAllocs);
}

void HeadlessDrive(Game& g, const LevelSize& L) {
  g.Play(L);
  g.Run("autopilot on");
  const double t0 = NowMs();
  for (int i = 0; i < kDriveFrames; ++i) g.Step();
  const double wall = NowMs() - t0;
  Figure("headless_x_real", 60000.0 / wall);
}

// A frame of its own name, so a profiler can collect just these:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*FrameAfterFinish*'
[[gnu::noinline]] double FrameAfterFinish(Engine& e, double& cpuMs) {
  const double t0 = NowMs(), c0 = ThreadCpuMs();
  e.Frame(kFrame);
  cpuMs = ThreadCpuMs() - c0;
  return NowMs() - t0;
}

void CompleteFrame(Game& g, const LevelSize& L, bool sync) {
  files::SetSyncEnabled(sync);
  std::vector<double> ms, cpu;
  for (int r = 0; r < kCompleteRuns; ++r) {
    g.Play(L);
    for (int i = 0; i < 30; ++i) g.Step();
    Object* finish = g.engine().FindWithTag("Finish");
    VehicleController* car = FindActiveVehicle(g.engine());
    Rigidbody* body = car ? car->gameObject().GetComponent<Rigidbody>() : nullptr;
    if (!finish || !body) Game::Die("no Finish trigger or no car in the level");
    body->Teleport(finish->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f), car->transform().rotation());
    double frame = -1.0, frameCpu = 0.0;
    for (int i = 0; i < 60 * 30 && frame < 0.0; ++i) {
      const bool before = g.engine().FindObjectOfType<LevelCompleteController>() != nullptr;
      double c = 0.0;
      const double t = FrameAfterFinish(g.engine(), c);
      if (!before && g.engine().FindObjectOfType<LevelCompleteController>() != nullptr) {
        frame = t;
        frameCpu = c;
      }
    }
    if (frame < 0.0) Game::Die("the level-complete screen never opened");
    ms.push_back(frame);
    cpu.push_back(frameCpu);
  }
  files::SetSyncEnabled(true);
  const std::string key = sync ? "complete_frame" : "complete_frame_nosync";
  Figure(key + "_ms", Percentile(ms, 50));
  Figure(key + "_max_ms", Percentile(ms, 100));
  Figure(key + "_cpu_ms", Percentile(cpu, 50));
}

}  // namespace
}  // namespace skyramp::bench

int main(int argc, char** argv) {
  using namespace skyramp;
  using namespace skyramp::bench;
  const Options o = Parse(argc, argv);
  log::Init();
  log::SetLevel(log::Level::Warn);
  ScratchDir data("game");
  files::SetDataDirOverride(data.path());

  log::SetLevel(log::Level::Error);  // the scan's engine has no physics world, and says so
  LevelSize L = FindLargestLevel();
  log::SetLevel(log::Level::Warn);
  if (o.env > 0) {
    L.environment = o.env;
    L.level = o.level;
    L.track = "(chosen on the command line)";
  }
  Info("largest level: EnvID " + std::to_string(L.environment) + " level " + std::to_string(L.level) + " (" + L.track +
       ", " + std::to_string(L.colliderTriangles) + " collider triangles, " + std::to_string(L.triangles) +
       " drawn, " + std::to_string(L.objects) + " objects; " + std::to_string(L.levelsScanned) + " levels scanned)");
  Figure("largest_env", L.environment);
  Figure("largest_level", L.level);
  Figure("largest_triangles", static_cast<double>(L.colliderTriangles));

  Game game;
  if (o.wants("build")) LevelBuild(game, L);
  if (o.wants("steady")) SteadyFrames(game, L, o.traceAllocs);
  if (o.wants("drive")) HeadlessDrive(game, L);
  if (o.wants("complete")) CompleteFrame(game, L, true);
  if (o.wants("complete")) CompleteFrame(game, L, false);
  return 0;
}
