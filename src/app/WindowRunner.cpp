/*
 * Runs the game in an SDL window when SKYRAMP_HAS_WINDOW is defined; otherwise RunWindowed only
 * logs an error and returns 1. With a window, it resolves the settings, creates the platform and
 * sets up the game, then runs a script, takes a screenshot, does both in that order, or plays
 * until the window closes. Those modes step frames through one WindowHost, and the window's last
 * size and mode are saved at the end.
 */
#include "app/WindowRunner.hpp"

#include "platform/core/Log.hpp"

#ifndef SKYRAMP_HAS_WINDOW

namespace skyramp {

int RunWindowed(const AppOptions&) {
  log::Error("this build has no window (configured with SKYRAMP_WINDOW=OFF); run with --headless");
  return 1;
}

}  // namespace skyramp

#else

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "app/AutomationDriver.hpp"
#include "app/AutomationHost.hpp"
#include "app/EngineSetup.hpp"
#include "app/WindowSettings.hpp"
#include "backend/sdl/SdlMixerAudioDevice.hpp"
#include "backend/sdl/SdlPlatform.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/SettingsStore.hpp"
#include "platform/ui/Canvas.hpp"

namespace skyramp {

namespace {

// Frames after the screenshot request before we give up on it.
constexpr int kScreenshotFrames = 10;

// Adapts the engine and the SDL platform to what the automation driver asks for. It holds
// references only, so both must outlive it.
class WindowHost : public AutomationHost {
 public:
  WindowHost(Engine& engine, SdlPlatform& platform) : engine_(engine), platform_(platform) {}

  Engine& engine() override { return engine_; }

  FrameResult StepFrame() override {
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last_).count();
    // Moved on before the frame runs, so the time this frame takes, even if it throws, is part of
    // the next dt.
    last_ = now;
    FrameResult r;
    try {
      engine_.Frame(dt);
    } catch (const std::exception& e) {
      r.error = e.what();
    } catch (...) {
      r.error = "unknown exception";
    }
    if (!r.error.empty()) log::Error("frame {} failed: {}", engine_.time().frame, r.error);
    r.stop = platform_.quitRequested();
    return r;
  }

  bool hasWindow() const override { return true; }

  bool RequestScreenshot(const std::filesystem::path& file) override {
    // Cleared first, so an earlier finished shot is not taken for the new one.
    shot_ = {};
    // The result arrives later through this callback, which writes into the host; the host must
    // still exist when it is called.
    platform_.RequestScreenshot(file, [this](const ScreenshotResult& r) {
      shot_.finished = true;
      shot_.ok = r.ok;
      shot_.error = r.error;
    });
    return true;
  }
  ScreenshotStatus screenshotStatus() const override { return shot_; }

  glm::vec2 CanvasToWindow(glm::vec2 canvas) const override {
    std::vector<Canvas*> roots;
    Canvas::CollectRoots(engine_, roots);
    const Input& in = engine_.input();
    // A root canvas knows its own scaling, so the first one found decides the mapping.
    if (!roots.empty()) return roots.front()->MappingFor(in.screenWidth(), in.screenHeight()).ToScreen(canvas);
    // With no canvas, scale by the smaller ratio so the whole reference area fits. For a 1920×1080
    // reference in a 1280×1024 window, sx is about 0.667 and sy about 0.948, so (960, 540) becomes
    // (640, 360).
    const float sx = static_cast<float>(in.screenWidth()) / Canvas::kReferenceWidth;
    const float sy = static_cast<float>(in.screenHeight()) / Canvas::kReferenceHeight;
    return canvas * std::min(sx, sy);
  }

 private:
  Engine& engine_;
  SdlPlatform& platform_;
  // Starts at construction, so the first frame's dt is the time since then.
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  ScreenshotStatus shot_;
};

// Runs `frames` frames, then writes the screenshot; 0 when it was written.
int TakeScreenshot(WindowHost& host, const std::filesystem::path& file, int frames) {
  // A stop cuts these frames short, but the screenshot is still attempted.
  for (int i = 0; i < frames; ++i)
    if (host.StepFrame().stop) break;
  host.RequestScreenshot(file);
  // The picture is written by a frame that runs after the request, so step until the callback has
  // reported, for at most kScreenshotFrames frames.
  for (int i = 0; i < kScreenshotFrames && !host.screenshotStatus().finished; ++i) host.StepFrame();
  const ScreenshotStatus s = host.screenshotStatus();
  if (!s.finished || !s.ok) {
    // When the callback never came, s.error is still empty, so the message gives its own reason.
    log::Error("no screenshot written to {}: {}", file.string(), s.finished ? s.error : "the renderer did not draw");
    return 1;
  }
  return 0;
}

int RunScript(WindowHost& host, const AppOptions& o) {
  std::ifstream file;
  // Either source is read through this pointer. The file is a local of this function, so it stays
  // open until the driver has finished.
  std::istream* commands = &std::cin;
  if (o.script != "-") {
    file.open(o.script);
    if (!file) {
      log::Error("cannot open the script {}", o.script);
      return 1;
    }
    commands = &file;
  }
  AutomationDriver driver(host);
  return driver.Run(*commands, std::cout, o.keepGoing);
}

void PlayUntilClosed(WindowHost& host) {
  // StepFrame does all the work. A frame that throws is logged there and does not end the loop.
  while (!host.StepFrame().stop) {
  }
}

}  // namespace

int RunWindowed(const AppOptions& o) {
  WindowSettings settings = WindowSettings::Resolve(o);
  // Declared before the platform that is created on it, so it is destroyed after it.
  Engine engine;
  SdlPlatform::Options po;
  po.width = settings.width;
  po.height = settings.height;
  po.fullscreen = settings.fullscreen;
  auto platform = SdlPlatform::Create(engine, po);
  if (!platform) {
    log::Error("{}", platform.error());
    return 1;
  }
  SdlPlatform& p = *platform.value();

  EngineSetupOptions setup;
  setup.testTrack = o.testTrack;
  // Like the return above, this one skips saving the settings at the end.
  if (!SetUpEngine(engine, setup, CreateBestAudioDevice())) return 1;

  WindowHost host(engine, p);
  int status = 0;
  if (!o.script.empty()) status = RunScript(host, o);
  if (!o.screenshot.empty()) {
    // With both options, the screenshot follows only a script that returned 0. A script alone ends
    // the run without going on to play.
    if (status == 0) status = TakeScreenshot(host, o.screenshot, o.screenshotFrames);
  } else if (o.script.empty()) {
    PlayUntilClosed(host);
  }

  // Asked from the window because its size and mode may have changed during the run. This happens
  // whatever the status is.
  const glm::ivec2 size = p.windowSize();
  settings.width = size.x;
  settings.height = size.y;
  settings.fullscreen = p.isFullscreen();
  settings.Remember();
  SettingsStore::Save();
  return status;
}

}  // namespace skyramp

#endif
