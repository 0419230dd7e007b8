#pragma once
// Everything the windowed runner needs in one place: the window, the input
// and render systems added to the engine, and the desktop device installed.
//
//   auto p = SdlPlatform::Create(engine, {.width = 1280, .height = 720});
//   if (!p) { log::Error("{}", p.error()); return 1; }   // no display: suggest --headless
//   while (!p.value()->quitRequested()) engine.Frame(dt);
//
// The platform and the engine may be destroyed in either order (the systems
// share ownership of the window and its GL context), but the platform's
// accessors reach the engine's systems and are only valid while it lives.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "backend/sdl/Result.hpp"
#include "backend/sdl/SdlRenderSystem.hpp"

namespace skyramp {

class Engine;
class SdlWindow;
class SdlInputSystem;
class SdlDevice;

class SdlPlatform {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    std::string title = "Skyramp";
  };

  static sdl::Result<std::unique_ptr<SdlPlatform>> Create(Engine& engine, const Options& options);
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  ~SdlPlatform();

  bool quitRequested() const;
  // Window size to store in the settings (the windowed size while fullscreen).
  glm::ivec2 windowSize() const;
  bool isFullscreen() const;
  void SetFullscreen(bool on);
  void RequestScreenshot(std::filesystem::path path, SdlRenderSystem::ScreenshotDone done = {});

  SdlWindow& window() { return *window_; }
  SdlInputSystem& input() { return *input_; }
  SdlRenderSystem& renderer() { return *render_; }

 private:
  SdlPlatform() = default;

  std::shared_ptr<SdlWindow> window_;
  std::shared_ptr<SdlDevice> device_;
  // Owned by the engine.
  SdlInputSystem* input_ = nullptr;
  SdlRenderSystem* render_ = nullptr;
};

}  // namespace skyramp
