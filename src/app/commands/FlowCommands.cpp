// Running frames, waiting for scenes and screens, reading the clocks.
#include <filesystem>
#include <functional>

#include "app/AutomationArgs.hpp"
#include "app/AutomationHost.hpp"
#include "app/CommandTable.hpp"
#include "menus/IMenuController.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/ClassName.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"

namespace skyramp {

namespace {

// Upper limits for the arguments: ten million frames at 60 a second is about 46 hours, and 86,400
// seconds is one day.
constexpr int64_t kMaxFrames = 10'000'000;
constexpr double kMaxWaitSeconds = 86'400.0;
constexpr double kDefaultTimeout = 30.0;
// The virtual clock adds 1/60 s in float steps; this absorbs the rounding.
constexpr double kClockSlack = 1e-6;

// The waits are measured on this unscaled clock, so a game paused with a time scale of 0 can still
// reach a deadline.
double RealClock(const CommandContext& ctx) { return ctx.engine().time().realClock; }

// Runs frames until done() holds or timeout real seconds pass. Returns the
// frames run, or -1 on timeout.
int64_t RunUntil(CommandContext& ctx, double timeout, const std::function<bool()>& done) {
  const double end = RealClock(ctx) + timeout;
  int64_t frames = 0;
  // The condition is tested before the clock, so one that already holds gives 0 with no frame run,
  // even with a timeout of 0, and one that comes true on the last frame still counts.
  while (!done()) {
    // Thirty float steps of 1/60 s can add up to slightly under 0.5; with the slack such a wait
    // ends at frame 30, where an exact comparison would run one more. A stopped run gives -1 too,
    // so callers that must tell the two apart ask ctx.stopped().
    if (RealClock(ctx) >= end - kClockSlack || ctx.stopped()) return -1;
    ctx.Frame();
    ++frames;
  }
  return frames;
}

// With no active scene the name is null and the index -1, which keeps that case apart from the
// scene with build index 0.
Json SceneJson(const Engine& engine) {
  Json j = Json::object();
  const Scene* s = engine.activeScene();
  j["name"] = s ? Json(s->name()) : Json(nullptr);
  j["index"] = s ? s->buildIndex() : -1;
  return j;
}

// The menu manager's top screen when it is live and shown, else nullptr.
IMenuController* ShownTop() {
  MenuManager* mm = MenuManager::Instance();
  if (!mm) return nullptr;
  IMenuController* top = mm->TopStack.get();
  return top && top->isActiveAndEnabled() ? top : nullptr;
}

// Uses the type held by the stack entry and not the object, so it can still name a top screen that
// ShownTop turns down. "none" means there is no manager or no typed entry.
std::string TopName() {
  MenuManager* mm = MenuManager::Instance();
  if (!mm || !mm->TopStack.hasType()) return "none";
  return ClassNameOf(mm->TopStack.type());
}

// N of 0 runs nothing. If the run stops midway, "frames" holds the number that were run and
// "ended" is added.
Json Frames(CommandContext& ctx) {
  const int64_t n = ArgWhole(ctx, 0, "N", 0, kMaxFrames);
  int64_t ran = 0;
  while (ran < n && !ctx.stopped()) {
    ctx.Frame();
    ++ran;
  }
  Json j{{"frames", ran}, {"frame", ctx.engine().time().frame}};
  if (ctx.stopped()) j["ended"] = true;
  return j;
}

Json Wait(CommandContext& ctx) {
  const double seconds = ArgDecimal(ctx, 0, "S", 0.0, kMaxWaitSeconds);
  const double start = RealClock(ctx);
  // The deadline lies one second past the target, so reaching the target is what normally ends the
  // loop. For "wait 0.5" begun at clock 10.0, the target is 10.5 and the deadline 11.5.
  const int64_t frames = RunUntil(ctx, seconds + 1.0, [&] { return RealClock(ctx) >= start + seconds - kClockSlack; });
  if (frames < 0 && !ctx.stopped()) ctx.Fail("the clock did not advance");
  return Json{{"frames", frames < 0 ? 0 : frames}, {"waited", RealClock(ctx) - start}};
}

Json WaitScene(CommandContext& ctx) {
  const std::string& name = ctx.arg(0);
  const double timeout = ctx.has(1) ? ArgDecimal(ctx, 1, "TIMEOUT", 0.0, kMaxWaitSeconds) : kDefaultTimeout;
  // A misspelt name fails here at once instead of using up the whole timeout.
  if (ctx.engine().scenes().IndexOf(name) < 0) ctx.Fail("no scene named '" + name + "' in the build list");
  auto isThere = [&] {
    // Looked up anew on each test, since a load can replace the active scene between frames.
    const Scene* s = ctx.engine().activeScene();
    return s && s->name() == name;
  };
  const int64_t frames = RunUntil(ctx, timeout, isThere);
  if (frames < 0) {
    const Scene* s = ctx.engine().activeScene();
    ctx.Fail("scene '" + name + "' not active after " + NumberText(timeout) + " s (active: '" +
             (s ? s->name() : std::string("none")) + "')");
  }
  Json j = SceneJson(ctx.engine());
  j["frames"] = frames;
  return j;
}

Json WaitScreen(CommandContext& ctx) {
  const std::string& cls = ctx.arg(0);
  const double timeout = ctx.has(1) ? ArgDecimal(ctx, 1, "TIMEOUT", 0.0, kMaxWaitSeconds) : kDefaultTimeout;
  // A screen of the right class that is on top but disabled does not count, so the wait goes on
  // until it is enabled. The class name must match CLASS exactly.
  auto isThere = [&] {
    IMenuController* top = ShownTop();
    return top && ClassNameOf(*top) == cls;
  };
  const int64_t frames = RunUntil(ctx, timeout, isThere);
  if (frames < 0) {
    ctx.Fail("screen " + cls + " not on top and active after " + NumberText(timeout) + " s (top: " + TopName() +
             (ShownTop() ? "" : ", not shown") + ")");
  }
  return Json{{"top", cls}, {"frames", frames}};
}

// "top" comes from the stack's type and "topShown" from the live object, so there can be a name
// while "topShown" is false. "active" is gathered from the engine's objects, independently of the
// stack.
Json ScreenInfo(CommandContext& ctx) {
  Json j = Json::object();
  MenuManager* mm = MenuManager::Instance();
  j["top"] = mm && mm->TopStack.hasType() ? Json(ClassNameOf(mm->TopStack.type())) : Json(nullptr);
  j["topShown"] = ShownTop() != nullptr;
  Json active = Json::array();
  for (IMenuController* m : ctx.engine().FindObjectsOfType<IMenuController>()) active.push_back(ClassNameOf(*m));
  j["active"] = std::move(active);
  return j;
}

Json SceneInfo(CommandContext& ctx) {
  Json j = SceneJson(ctx.engine());
  j["loading"] = ctx.engine().scenes().loadPending();
  return j;
}

Json TimeInfo(CommandContext& ctx) {
  const Time& t = ctx.engine().time();
  return Json{{"timeScale", JsonFloat(t.scale)},     {"realTime", t.realClock},
              {"gameTime", t.gameClock},             {"frame", t.frame},
              {"deltaTime", JsonFloat(t.delta)},     {"unscaledDeltaTime", JsonFloat(t.unscaledDelta)}};
}

Json Quit(CommandContext& ctx) {
  ctx.EndRun();
  return Json::object();
}

Json Screenshot(CommandContext& ctx) {
  const std::filesystem::path file = ctx.arg(0);
  // Tested before the request so that a headless run is told the real reason and not the general
  // failure below.
  if (!ctx.host().hasWindow()) ctx.Fail("needs a window (this run is headless)");
  if (!ctx.host().RequestScreenshot(file)) ctx.Fail("could not ask for a screenshot of '" + file.string() + "'");
  // Written after the next frame is drawn; a few frames of slack for a busy renderer.
  for (int i = 0; i < 10 && !ctx.host().screenshotStatus().finished; ++i)
    if (!ctx.Frame()) break;
  // Read again after the loop: not finished means ten frames passed or the run stopped, while
  // finished but not ok means the write itself failed and left an error text.
  const ScreenshotStatus status = ctx.host().screenshotStatus();
  if (!status.finished) ctx.Fail("no screenshot was written to '" + file.string() + "'");
  if (!status.ok) ctx.Fail("writing '" + file.string() + "' failed: " + status.error);
  std::error_code ec;
  // The error_code overload keeps a failed path lookup from throwing once the picture is already
  // written.
  return Json{{"path", std::filesystem::absolute(file, ec).string()}};
}

}  // namespace

// The two numbers in an entry are the fewest and most arguments. Handlers rely on them: WaitScene
// reads arg(0) directly and asks has(1) just for the optional TIMEOUT.
void AddFlowCommands(CommandTable& t) {
  t.Add({"frames", "frames N", "Runs N frames; answers frames run and the frame number.", 1, 1, Frames});
  t.Add({"wait", "wait S", "Runs frames until S seconds of real (unscaled) time have passed.", 1, 1, Wait});
  t.Add({"wait-scene", "wait-scene NAME [TIMEOUT]",
         "Runs frames until the active scene is NAME; fails after TIMEOUT real seconds (default 30).", 1, 2,
         WaitScene});
  t.Add({"wait-screen", "wait-screen CLASS [TIMEOUT]",
         "Runs frames until the menu manager's top screen is of class CLASS and shown; fails after TIMEOUT real "
         "seconds (default 30).",
         1, 2, WaitScreen});
  t.Add({"screen", "screen", "The top screen's class and the classes of every active screen.", 0, 0, ScreenInfo});
  t.Add({"scene", "scene", "The active scene's name and build index, and whether a load is pending.", 0, 0,
         SceneInfo});
  t.Add({"time", "time", "Time scale, real and game clocks, frame number and this frame's steps.", 0, 0, TimeInfo});
  t.Add({"quit", "quit", "Ends the run (exit status 0 when nothing failed).", 0, 0, Quit});
  t.Add({"screenshot", "screenshot FILE", "Writes the next rendered frame as a PNG (window only).", 1, 1,
         Screenshot});
}

}  // namespace skyramp
