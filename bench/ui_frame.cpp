// UI per-frame cost on a busy screen: the level list (110 buttons with labels
// and three stars each, in a scroll list) under a HUD. Reports heap
// allocations per frame; the budget for both the painter and the event system
// is zero once warm.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiFactory.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiTextures.hpp"

namespace {
// Only the plain operator new is replaced below. The standard library's default array and nothrow
// forms call it and so are counted too; the over-aligned forms are not.
std::atomic<std::size_t> g_allocs{0};
}  // namespace

// Counting replacements of the global allocator (malloc underneath, so GCC's
// new/free pairing check does not apply).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  // One byte for an empty request, since malloc(0) may return null and would then be taken for
  // running out of memory.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
using namespace skyramp;

// The engine must stay declared before the events reference, because members are initialised in
// that order and the reference comes from the engine.
struct LevelScreen {
  Engine engine;
  EventSystem& events = engine.AddSystem<EventSystem>();

  LevelScreen() {
    engine.input().SetScreenSize(1920, 1080);
    const UiTextureId star = UiTextures::Default().Icon(UiIcon::Star, 64);
    // The star is captured by value because the engine is handed this function, and a reference
    // would point at a local of the constructor.
    engine.scenes().Register("Levels", [star](Scene& s) {
      Object& c = UiFactory::CreateCanvas(s, "Canvas").gameObject();
      UiFactory::AddPanel(c, "Background", uistyle::kPanel, uistyle::kRadiusLarge, 30.0f);
      // The content is 22 rows of 220 units, which is 110 buttons at five to a row; change these
      // numbers together with the loop and the layout below.
      ScrollRect& list = UiFactory::AddScrollList(c, "container1", ScrollRect::Axis::Vertical, 22 * 220.0f);
      for (int i = 0; i < 110; ++i) {
        Button& b = UiFactory::AddButton(list.content->gameObject(), "Level" + std::to_string(i),
                                         "Level " + std::to_string(i + 1));
        // The remainder picks the column and the quotient the row: i = 7 is column 2, row 1, so x
        // = 150 + 680 = 830 and y = 40 + 220 = 260.
        b.gameObject().GetComponent<RectTransform>()->SetAnchoredRect(
            {0.0f, 0.0f}, {150.0f + static_cast<float>(i % 5) * 340.0f, 40.0f + static_cast<float>(i / 5) * 220.0f},
            {300.0f, 150.0f});
        for (int k = 0; k < 3; ++k) {
          Image& st = UiFactory::AddImage(b.gameObject(), "Star", uistyle::kGold);
          st.sprite = star;
          // The offsets are -50, 0 and 50, so stars 44 wide stand 6 apart.
          st.gameObject().GetComponent<RectTransform>()->SetAnchoredRect(
              {0.5f, 1.0f}, {-50.0f + 50.0f * static_cast<float>(k), -10.0f}, {44.0f, 44.0f});
        }
      }
      Object& hud = UiFactory::CreateCanvas(s, "Header", 1).gameObject();
      for (const char* name : {"TotalCoinsText", "TotalScoreText", "TotalStarText"})
        UiFactory::AddText(hud, name, "123456", uistyle::kFontBody);
    });
    engine.scenes().LoadNow(engine, 0);
    engine.Frame(1.0f / 60.0f);
  }
};

void BM_BuildDrawList(benchmark::State& state) {
  LevelScreen screen;
  UiPainter painter;
  UiDrawList dl;
  for (int i = 0; i < 3; ++i) painter.Build(screen.engine, 1920, 1080, dl);  // warm up the buffers
  // Read after the screen is built and the buffers have grown, so set-up stays out of the figure.
  // The painter and draw list are reused in the loop, which keeps their warmed-up state.
  const std::size_t before = g_allocs.load();
  for (auto _ : state) {
    painter.Build(screen.engine, 1920, 1080, dl);
    benchmark::DoNotOptimize(dl.vertices.data());
  }
  // An average over the iterations: 5 allocations in 1000 passes show as 0.005, so even a rare one
  // keeps the figure above zero.
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations());
  state.counters["batches"] = static_cast<double>(dl.batches.size());
  state.counters["vertices"] = static_cast<double>(dl.vertices.size());
}
BENCHMARK(BM_BuildDrawList);

void BM_EventSystemInput(benchmark::State& state) {
  LevelScreen screen;
  Input& in = screen.engine.input();
  // The loop adds 37 before each move, so x runs 137, 174 and on to 1802, the first value past
  // 1800, then returns to 100: a sweep of 47 steps.
  float x = 100.0f;
  for (int i = 0; i < 3; ++i) screen.events.OnInput(screen.engine);
  const std::size_t before = g_allocs.load();
  for (auto _ : state) {
    // The mouse sweeps across the buttons: hover changes every few frames.
    x = x > 1800.0f ? 100.0f : x + 37.0f;
    in.OnMouseMove({x, 300.0f});
    screen.events.OnInput(screen.engine);
    // Inside the timed loop, so the figures cover the mouse move and the end of the input frame as
    // well as the event system.
    in.EndFrame();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EventSystemInput);

}  // namespace

BENCHMARK_MAIN();
