// Frame cost of the window backend on the GL found at run time (under xvfb-run
// that is Mesa's llvmpipe software renderer, so figures are CPU-bound).
// Goals at 1280×720: the 3D test scene under 16 ms per frame at quality 3; a
// menu-like screen (30 rounded buttons with labels over the sky) under 4 ms.
//
// The renderer reuses what has not changed, so each case says what changes:
// the 3D scene's camera sways every frame (as when driving), so every frame
// draws it; the menu is measured still (the frame is reused) and with one
// label changing every frame (the UI is drawn again over the kept sky).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ./render_bench
//
// Each case reports the median frame time (median_ms), the process CPU time
// per frame over all threads (cpu_ms: llvmpipe shades on every core, so this
// is the figure that does not move with the machine's load) and the draw calls
// of the last frame. SKYRAMP_BENCH_SHOTS=DIR keeps a screenshot of each case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/RenderStats.hpp"
#include "backend/sdl/SdlPlatform.hpp"
#include "content/scenes/RenderTestScene.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/render/SceneLighting.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace {

using namespace skyramp;

struct Window {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlPlatform> platform;
  std::string error;
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Window& Shared() {
  static Window w = [] {
    log::Init();
    log::SetLevel(log::Level::Warn);
    Window out;
    out.engine = std::make_unique<Engine>();
    SdlPlatform::Options o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;  // measure the work, not the display's rate
    auto p = SdlPlatform::Create(*out.engine, o);
    if (p) {
      out.platform = p.take();
    } else {
      out.error = p.error();
    }
    return out;
  }();
  return w;
}

void Load(Window& w, const std::function<void(Scene&)>& build) {
  w.engine->scenes().ClearBuildList();
  w.engine->scenes().Register("Bench", build);
  w.engine->scenes().LoadNow(*w.engine, 0);
}

void MenuScene(Scene& scene) {
  auto& light = scene.CreateObject("Light").AddComponent<SceneLighting>();
  (void)light;
  Object& root = UiFactory::CreateCanvas(scene, "Canvas").gameObject();
  for (int i = 0; i < 30; ++i) {
    const int col = i % 5, row = i / 5;
    Button& b = UiFactory::AddButton(root, "Button" + std::to_string(i), "LEVEL " + std::to_string(i + 1));
    b.gameObject().GetComponent<RectTransform>()->SetAnchoredRect(
        {0.0f, 0.0f}, {0.0f, 0.0f}, {160.0f + 330.0f * static_cast<float>(col), 120.0f + 150.0f * static_cast<float>(row)},
        {300.0f, 120.0f});
  }
}

// Called before each frame with the frame's number.
using PerFrame = std::function<void(int)>;

void Run(benchmark::State& state, Window& w, const std::string& shotName, const PerFrame& perFrame = {}) {
  int frame = 0;
  for (; frame < 5; ++frame) {  // uploads and buffers settle
    if (perFrame) perFrame(frame);
    w.engine->Frame(1.0f / 60.0f);
  }
  std::vector<double> ms;
  int drawCalls = 0;
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    if (perFrame) perFrame(frame++);
    const auto t0 = std::chrono::steady_clock::now();
    w.engine->Frame(1.0f / 60.0f);
    drawCalls = std::max(drawCalls, w.platform->renderer().stats().drawCalls);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const double cpu = ms.empty() ? 0.0 : (ProcessCpuMs() - cpu0) / static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  const RenderStats& s = w.platform->renderer().stats();
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["cpu_ms"] = cpu;
  state.counters["draw_calls"] = drawCalls;  // of the busiest frame
  state.counters["shadow_draws"] = s.shadowDrawCalls;
  state.counters["ui_draws"] = s.uiDrawCalls;
  state.counters["objects"] = s.objectsDrawn;
  state.counters["msaa"] = s.msaaSamples;
  if (const char* dir = std::getenv("SKYRAMP_BENCH_SHOTS"); dir && *dir) {
    w.platform->RequestScreenshot(std::filesystem::path(dir) / (shotName + ".png"));
    w.engine->Frame(1.0f / 60.0f);
  }
}

void BM_Scene3D(benchmark::State& state) {
  Window& w = Shared();
  if (!w.platform) return state.SkipWithError(w.error.c_str());
  const int level = static_cast<int>(state.range(0));
  QualitySettings::SetQualityLevel(level);
  Load(w, BuildRenderTestScene);
  w.platform->renderer().SetUiSource([](Engine&, UiDrawList& out) { out.Clear(); });
  Object* cam = w.engine->FindWithTag("MainCamera");
  if (!cam) return state.SkipWithError("the test scene has no camera");
  Run(state, w, "scene_q" + std::to_string(level), [cam](int frame) {
    const float yaw = -8.0f + 3.0f * std::sin(static_cast<float>(frame) * 0.05f);
    cam->transform().SetLocalEulerAngles({14.0f, yaw, 0.0f});
  });
}
BENCHMARK(BM_Scene3D)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The baseline for the menu: the same frame without any UI.
void BM_SkyOnly(benchmark::State& state) {
  Window& w = Shared();
  if (!w.platform) return state.SkipWithError(w.error.c_str());
  QualitySettings::SetQualityLevel(3);
  Load(w, [](Scene& s) { s.CreateObject("Light").AddComponent<SceneLighting>(); });
  w.platform->renderer().SetUiSource([](Engine&, UiDrawList& out) { out.Clear(); });
  Run(state, w, "sky");
}
BENCHMARK(BM_SkyOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MenuUi(benchmark::State& state) {
  Window& w = Shared();
  if (!w.platform) return state.SkipWithError(w.error.c_str());
  QualitySettings::SetQualityLevel(3);
  Load(w, MenuScene);
  w.platform->renderer().SetUiSource({});  // the real painter
  Run(state, w, "menu");
}
BENCHMARK(BM_MenuUi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MenuUiChanging(benchmark::State& state) {
  Window& w = Shared();
  if (!w.platform) return state.SkipWithError(w.error.c_str());
  QualitySettings::SetQualityLevel(3);
  Load(w, MenuScene);
  w.platform->renderer().SetUiSource({});
  Object* button = w.engine->Find("Button0");
  Text* label = button ? button->GetComponentInChildren<Text>() : nullptr;
  if (!label) return state.SkipWithError("no label to change");
  Run(state, w, "menu_changing", [label](int frame) { label->text = "LEVEL " + std::to_string(frame % 1000); });
}
BENCHMARK(BM_MenuUiChanging)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
