// Rendered frames of the real game in a window at 1280×720, on whatever GL
// the display offers (under xvfb-run: Mesa's llvmpipe, a software renderer,
// so these figures are CPU-bound and say nothing of a phone's GPU).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" level_render [--seconds S] [--level ENV LEVEL]
//
// For each quality level 1, 3 and 5:
//   menu_q{Q}_ms, menu_q{Q}_mean_ms       the main menu: median and mean frame,
//   menu_q{Q}_draws                       draw calls of the busiest frame
//   level_q{Q}_p50_ms, level_q{Q}_p99_ms  S seconds (default 60) of autopilot
//   level_q{Q}_draws                      driving in the largest level; a level
//                                         that ends is started again (those
//                                         load frames are not counted)
// Every frame is stepped as 1/60 s of game time, so each run drives the same.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AutomationDriver.hpp"
#include "app/AutomationHost.hpp"
#include "app/EngineSetup.hpp"
#include "backend/sdl/RenderStats.hpp"
#include "backend/sdl/SdlPlatform.hpp"
#include "backend/sdl/SdlWindow.hpp"
#include "gameplay/GameMaster.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"
#include "platform/render/QualitySettings.hpp"
#include "support/Figures.hpp"
#include "support/Levels.hpp"

namespace skyramp::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMenuFrames = 240;

class Host : public AutomationHost {
 public:
  Host(Engine& e, SdlPlatform& p) : engine_(e), platform_(p) {}
  Engine& engine() override { return engine_; }
  FrameResult StepFrame() override {
    engine_.Frame(kFrame);
    FrameResult r;
    r.stop = platform_.quitRequested();
    return r;
  }
  bool hasWindow() const override { return true; }

 private:
  Engine& engine_;
  SdlPlatform& platform_;
};

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "level_render: %s\n", why.c_str());
  std::exit(1);
}

bool LevelRunning() {
  const GameMaster* gm = GameMaster::instance.get();
  return gm && !gm->isLevelComplete && !gm->isFail;
}

}  // namespace
}  // namespace skyramp::bench

int main(int argc, char** argv) {
  using namespace skyramp;
  using namespace skyramp::bench;
  double seconds = 60.0;
  int env = 0, level = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (a == "--level" && i + 2 < argc) {
      env = std::atoi(argv[++i]);
      level = std::atoi(argv[++i]);
    } else {
      Die("usage: level_render [--seconds S] [--level ENV LEVEL]");
    }
  }
  log::Init();
  log::SetLevel(log::Level::Warn);
  ScratchDir data("render");
  files::SetDataDirOverride(data.path());
  if (env <= 0) {
    const LevelSize L = FindLargestLevel();
    env = L.environment;
    level = L.level;
  }

  Engine engine;
  SdlPlatform::Options po;
  po.width = 1280;
  po.height = 720;
  po.vsync = false;  // the work, not the display's rate
  auto made = SdlPlatform::Create(engine, po);
  if (!made) Die(made.error());
  SdlPlatform& platform = *made.value();
  Info("gl: " + platform.window().glDescription());
  if (!SetUpEngine(engine, {})) Die("the game did not start");
  Host host(engine, platform);
  AutomationDriver driver(host);
  auto run = [&](const std::string& line) {
    auto out = driver.Execute(line);
    if (out && !out->ok) Die("'" + line + "' failed: " + AutomationDriver::Dump(out->answer));
  };
  const RenderStats& stats = platform.renderer().stats();
  auto timedFrame = [&] {
    const double t0 = NowMs();
    engine.Frame(kFrame);
    return NowMs() - t0;
  };

  run("wait-screen MainMenuController 30");
  for (int q : {1, 3, 5}) {
    QualitySettings::SetQualityLevel(q);
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    std::vector<double> ms, draws;
    for (int i = 0; i < kMenuFrames; ++i) {
      ms.push_back(timedFrame());
      draws.push_back(stats.drawCalls);
    }
    // Most menu frames reuse the last picture, and the 3D garage behind the
    // menu's backdrop is drawn every few frames: the mean counts those too.
    double sum = 0.0;
    for (double m : ms) sum += m;
    Figure("menu_q" + std::to_string(q) + "_ms", Percentile(ms, 50));
    Figure("menu_q" + std::to_string(q) + "_mean_ms", sum / static_cast<double>(ms.size()));
    Figure("menu_q" + std::to_string(q) + "_draws", Percentile(draws, 100));
  }

  const std::string play = "play " + std::to_string(env) + " " + std::to_string(level);
  const int wanted = static_cast<int>(seconds * 60.0);
  for (int q : {1, 3, 5}) {
    QualitySettings::SetQualityLevel(q);
    std::vector<double> ms, draws;
    int restarts = 0;
    while (static_cast<int>(ms.size()) < wanted) {
      run(play);
      engine.Frame(kFrame);  // the level's first frame places the car
      run("autopilot on");
      for (int i = 0; i < 10; ++i) engine.Frame(kFrame);  // meshes uploaded, camera settled
      while (static_cast<int>(ms.size()) < wanted && LevelRunning()) {
        ms.push_back(timedFrame());
        draws.push_back(stats.drawCalls);
      }
      if (static_cast<int>(ms.size()) < wanted && ++restarts > 50) Die("the level keeps ending at once");
    }
    const std::string k = "level_q" + std::to_string(q);
    Figure(k + "_p50_ms", Percentile(ms, 50));
    Figure(k + "_p99_ms", Percentile(ms, 99));
    Figure(k + "_draws", Percentile(draws, 50));
    Info(k + ": " + std::to_string(ms.size()) + " frames, " + std::to_string(restarts) + " restarts");
  }
  return 0;
}
