#pragma once
// The render step of the frame: the 3D scene (into a multisampled buffer
// resolved into the window when the quality level asks for anti-aliasing),
// then the UI draw list over it, then the swap. The frame a screenshot was
// requested for is drawn into an offscreen buffer and read back from it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdl/RenderStats.hpp"
#include "backend/sdl/RenderTarget.hpp"
#include "backend/sdl/Result.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace skyramp {

class SdlWindow;
class Renderer3D;
class UiRenderer;

struct ScreenshotResult {
  std::filesystem::path path;
  bool ok = false;
  std::string error;  // why it failed, empty when ok
  int width = 0, height = 0;
};

class SdlRenderSystem : public EngineSystem {
 public:
  using UiSource = std::function<void(Engine&, UiDrawList&)>;
  using ScreenshotDone = std::function<void(const ScreenshotResult&)>;

  // Builds the renderers (the window's context must be current) and adds the
  // system to the engine.
  static sdl::Result<SdlRenderSystem*> AddTo(Engine& engine, std::shared_ptr<SdlWindow> window);

  SdlRenderSystem(std::shared_ptr<SdlWindow> window, std::unique_ptr<Renderer3D> scene, std::unique_ptr<UiRenderer> ui);
  ~SdlRenderSystem() override;

  void OnRender(Engine& engine) override;

  // Fills the UI draw list each frame; empty: the UI layer's BuildDrawList.
  void SetUiSource(UiSource source) { uiSource_ = std::move(source); }
  // Saved as PNG after the next frame is drawn; `done` hears the outcome.
  void RequestScreenshot(std::filesystem::path path, ScreenshotDone done = {});
  bool screenshotPending() const { return screenshot_.has_value(); }
  const std::optional<ScreenshotResult>& lastScreenshot() const { return lastScreenshot_; }

  const RenderStats& stats() const { return stats_; }
  Renderer3D& scene() { return *scene_; }
  UiRenderer& ui() { return *ui_; }

 private:
  struct PendingShot {
    std::filesystem::path path;
    ScreenshotDone done;
  };
  void DrawFrame(Engine& engine);
  void TakeScreenshot(bool fromTarget);
  void UpdateTiming(std::chrono::steady_clock::time_point start);

  std::shared_ptr<SdlWindow> window_;
  std::unique_ptr<Renderer3D> scene_;
  std::unique_ptr<UiRenderer> ui_;
  RenderTarget target_;
  UiDrawList uiList_;
  UiSource uiSource_;
  std::optional<PendingShot> screenshot_;
  std::optional<ScreenshotResult> lastScreenshot_;
  std::vector<std::uint8_t> pixels_;
  RenderStats stats_;
  std::optional<std::chrono::steady_clock::time_point> lastStart_;
  bool targetFailed_ = false;
  bool glErrorReported_ = false;
};

}  // namespace skyramp
