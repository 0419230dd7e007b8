#include "backend/sdl/SdlRenderSystem.hpp"

#include <epoxy/gl.h>

#include <exception>

#include "backend/sdl/FxaaPass.hpp"
#include "backend/sdl/PngWriter.hpp"
#include "backend/sdl/Renderer3D.hpp"
#include "backend/sdl/SdlWindow.hpp"
#include "backend/sdl/UiRenderer.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiTextures.hpp"

namespace skyramp {

sdl::Result<SdlRenderSystem*> SdlRenderSystem::AddTo(Engine& engine, std::shared_ptr<SdlWindow> window) {
  using R = sdl::Result<SdlRenderSystem*>;
  if (!window) return R::Fail("no window to render into");
  window->MakeCurrent();
  auto scene = Renderer3D::Create();
  if (!scene) return R::Fail("3D renderer: " + scene.error());
  auto ui = UiRenderer::Create();
  if (!ui) return R::Fail("UI renderer: " + ui.error());
  return R::Ok(&engine.AddSystem<SdlRenderSystem>(std::move(window), scene.take(), ui.take()));
}

SdlRenderSystem::SdlRenderSystem(std::shared_ptr<SdlWindow> window, std::unique_ptr<Renderer3D> scene,
                                 std::unique_ptr<UiRenderer> ui)
    : window_(std::move(window)), scene_(std::move(scene)), ui_(std::move(ui)) {
  // Without the edge filter, FXAA levels draw unfiltered; nothing else changes.
  if (auto fxaa = FxaaPass::Create()) {
    fxaa_ = fxaa.take();
  } else {
    log::Warn("FXAA unavailable, edges stay unfiltered: {}", fxaa.error());
  }
  // The UI layer's fonts and textures, unless a caller swaps them.
  ui_->SetFontSource([] { return &FontLibrary::Default().atlas(); });
  ui_->SetImageSource([](UiTextureId id) { return UiTextures::Default().Get(id); });
}

SdlRenderSystem::~SdlRenderSystem() {
  // GL objects go while their context is still current.
  if (window_) window_->MakeCurrent();
  scene_.reset();
  ui_.reset();
  fxaa_.reset();
}

void SdlRenderSystem::RequestScreenshot(std::filesystem::path path, ScreenshotDone done) {
  if (screenshot_) {
    ScreenshotResult dropped{screenshot_->path, false, "replaced by a newer screenshot request", 0, 0};
    if (screenshot_->done) screenshot_->done(dropped);
  }
  screenshot_ = PendingShot{std::move(path), std::move(done)};
}

void SdlRenderSystem::OnRender(Engine& engine) {
  const auto start = std::chrono::steady_clock::now();
  try {
    DrawFrame(engine);
  } catch (const std::exception& e) {
    log::Error("render step failed: {}", e.what());
  }
  UpdateTiming(start);
}

void SdlRenderSystem::DrawFrame(Engine& engine) {
  // Nothing to show in a minimised window; a screenshot still draws.
  if (window_->isMinimized() && !screenshot_) return;
  window_->MakeCurrent();
  const glm::ivec2 fb = window_->drawableSize();
  const RenderQuality quality = RenderQuality::ForLevel(QualitySettings::GetQualityLevel());
  stats_.BeginFrame();
  stats_.qualityLevel = quality.level;
  // The UI first: it is CPU work only, and how much of the window it covers
  // says how fresh the 3D view under it has to be.
  BuildUi(engine);

  const bool fxaa = quality.fxaa && fxaa_ && quality.msaaSamples == 0;
  const RenderTarget::Status status = target_.Ensure(fb, quality.msaaSamples, fxaa);
  if (status == RenderTarget::Status::Failed) return DrawDirect(engine, fb, quality);
  if (status == RenderTarget::Status::Recreated) sceneValid_ = frameValid_ = viewStale_ = false;
  stats_.msaaSamples = target_.samples();
  stats_.fxaa = fxaa;

  const bool changed = scene_->Prepare(engine, fb, quality);
  const bool mayRunLate = uiList_.sceneCover >= kBackdropCover && framesLate_ < kBackdropFrames;
  const bool drawScene = !sceneValid_ || (changed && !mayRunLate);
  if (drawScene) {
    scene_->Draw(target_.sceneFbo(), stats_);
    // Filtered or resolved when composed: straight into the window when the
    // frame goes there, saving the view buffer's copy.
    viewStale_ = fxaa || target_.samples() > 0;
    sceneValid_ = true;
    framesLate_ = 0;
  } else {
    stats_.sceneReused = true;
    if (changed) ++framesLate_;
  }
  // Something changed: the frame goes straight to the window, as it will
  // most likely change again next frame (driving, a ticking timer). A frame
  // that stayed the same is kept, so the frames after it are only copied.
  bool presented = false;
  const bool uiChanged = !ui_->SameAsLast(uiList_);
  if ((drawScene || uiChanged) && !screenshot_) {
    Compose(fb, 0, fxaa);
    frameValid_ = false;
    presented = true;
  } else if (drawScene || uiChanged || !frameValid_) {
    Compose(fb, target_.frameFbo(), fxaa);
    frameValid_ = true;
  } else {
    stats_.frameReused = true;
  }

  if (screenshot_) TakeScreenshot(true);
  if (!presented) target_.PresentFrame();
  window_->Swap();
  // One report is enough to find a bad call; a log line per frame is not.
  if (const GLenum err = glGetError(); err != GL_NO_ERROR && !glErrorReported_) {
    glErrorReported_ = true;
    log::Warn("OpenGL error 0x{:x} during a frame", err);
  }
}

void SdlRenderSystem::BuildUi(Engine& engine) {
  uiList_.Clear();
  if (uiSource_) {
    uiSource_(engine, uiList_);
  } else {
    // Window units, as the UI hit-tests pointer positions in them.
    const glm::ivec2 s = window_->size();
    BuildDrawList(engine, s.x, s.y, uiList_);
  }
}

void SdlRenderSystem::FinishViewInto(unsigned fbo, glm::ivec2 fb, bool fxaa) {
  if (fxaa) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    fxaa_->Draw(target_.sceneTexture(), fb);
    ++stats_.drawCalls;
  } else {
    target_.ResolveSceneInto(fbo);
  }
}

void SdlRenderSystem::Compose(glm::ivec2 fb, unsigned fbo, bool fxaa) {
  if (viewStale_ && fbo == 0) {
    FinishViewInto(0, fb, fxaa);  // the view buffer stays stale
  } else {
    if (viewStale_) FinishViewInto(target_.viewFbo(), fb, fxaa);
    viewStale_ = false;
    target_.CopyViewInto(fbo);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  stats_.uiDrawCalls = ui_->Render(uiList_, fb);
  stats_.drawCalls += stats_.uiDrawCalls;
}

void SdlRenderSystem::DrawDirect(Engine& engine, glm::ivec2 fb, const RenderQuality& quality) {
  if (!directLogged_) log::Error("offscreen buffers unavailable; drawing straight to the window");
  directLogged_ = true;
  sceneValid_ = frameValid_ = false;
  scene_->Render(engine, fb, quality, 0, stats_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  stats_.uiDrawCalls = ui_->Render(uiList_, fb);
  stats_.drawCalls += stats_.uiDrawCalls;
  if (screenshot_) TakeScreenshot(false);
  window_->Swap();
}

void SdlRenderSystem::TakeScreenshot(bool fromTarget) {
  PendingShot shot = std::move(*screenshot_);
  screenshot_.reset();
  ScreenshotResult r;
  r.path = shot.path;
  r.width = target_.size().x;
  r.height = target_.size().y;
  if (!fromTarget || !target_.ReadPixels(pixels_)) {
    r.error = "could not read the frame back";
  } else if (auto w = WritePng(shot.path, r.width, r.height, pixels_); !w) {
    r.error = w.error;
  } else {
    r.ok = true;
  }
  if (r.ok) {
    log::Info("screenshot saved: {} ({}x{})", r.path.string(), r.width, r.height);
  } else {
    log::Warn("screenshot {} failed: {}", r.path.string(), r.error);
  }
  lastScreenshot_ = r;
  if (shot.done) shot.done(r);
}

void SdlRenderSystem::UpdateTiming(std::chrono::steady_clock::time_point start) {
  using Ms = std::chrono::duration<float, std::milli>;
  const auto end = std::chrono::steady_clock::now();
  stats_.renderMs = Ms(end - start).count();
  stats_.frameMs = lastStart_ ? Ms(start - *lastStart_).count() : stats_.renderMs;
  lastStart_ = start;
  ++stats_.frames;
  // A short running average, steady enough to read on an overlay.
  stats_.averageFrameMs = stats_.frames == 1 ? stats_.frameMs : stats_.averageFrameMs * 0.95f + stats_.frameMs * 0.05f;
}

}  // namespace skyramp
