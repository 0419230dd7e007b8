#pragma once
// The render step of the frame: the UI draw list is built, the 3D view is
// drawn offscreen (multisampled, or filtered by FXAA, as the quality level
// asks), the UI goes over it into the finished frame, which is copied to the
// window and swapped (a frame in which anything changed goes straight to the
// window instead). Screenshots read the finished frame.
//
// Work is skipped where the picture would not change: an unchanged 3D view is
// not drawn again, and an unchanged frame (same view, same UI) is only copied.
// A 3D view behind nearly opaque full-window UI (a menu's backdrop) may run a
// few frames late.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdl/RenderQuality.hpp"
#include "backend/sdl/RenderStats.hpp"
#include "backend/sdl/RenderTarget.hpp"
#include "backend/sdl/Result.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace skyramp {

class SdlWindow;
class FxaaPass;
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

  // A 3D view behind full-window UI at least this opaque may run late, by at
  // most kBackdropFrames frames.
  static constexpr float kBackdropCover = 0.85f;
  static constexpr int kBackdropFrames = 4;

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
  void BuildUi(Engine& engine);
  // Without offscreen buffers: everything straight into the window, every frame.
  void DrawDirect(Engine& engine, glm::ivec2 fb, const RenderQuality& quality);
  // The drawn scene, resolved or filtered, into framebuffer `fbo`.
  void FinishViewInto(unsigned fbo, glm::ivec2 fb, bool fxaa);
  // The 3D view and the UI over it into framebuffer `fbo`.
  void Compose(glm::ivec2 fb, unsigned fbo, bool fxaa);
  void TakeScreenshot(bool fromTarget);
  void UpdateTiming(std::chrono::steady_clock::time_point start);

  std::shared_ptr<SdlWindow> window_;
  std::unique_ptr<Renderer3D> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<FxaaPass> fxaa_;  // null when its shader would not build
  RenderTarget target_;
  bool sceneValid_ = false;  // the scene buffer holds the last drawn 3D view
  bool frameValid_ = false;  // the frame buffer holds the last finished frame
  bool viewStale_ = false;   // the scene was drawn but not yet resolved or filtered into the view buffer
  int framesLate_ = 0;       // frames a backdrop has been left stale
  UiDrawList uiList_;
  UiSource uiSource_;
  std::optional<PendingShot> screenshot_;
  std::optional<ScreenshotResult> lastScreenshot_;
  std::vector<std::uint8_t> pixels_;
  RenderStats stats_;
  std::optional<std::chrono::steady_clock::time_point> lastStart_;
  bool glErrorReported_ = false;
  bool directLogged_ = false;
};

}  // namespace skyramp
