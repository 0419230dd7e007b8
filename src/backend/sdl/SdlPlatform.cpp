/*
 * Connects a window, a renderer, input and a device to an engine, and takes the device out again
 * at the end. Create does what can fail first, the window and then the renderers, so a failed call
 * leaves the engine without new systems. Later calls are forwarded to the window or to the systems
 * the engine owns.
 */
#include "backend/sdl/SdlPlatform.hpp"

#include "backend/sdl/SdlDevice.hpp"
#include "backend/sdl/SdlInputSystem.hpp"
#include "backend/sdl/SdlWindow.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"

namespace skyramp {

sdl::Result<std::unique_ptr<SdlPlatform>> SdlPlatform::Create(Engine& engine, const Options& options) {
  using R = sdl::Result<std::unique_ptr<SdlPlatform>>;
  if (engine.system<SdlRenderSystem>() || engine.system<SdlInputSystem>())
    return R::Fail("this engine already has a window");
  SdlWindow::Options wo;
  wo.title = options.title;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.vsync = options.vsync;
  wo.hidden = options.hidden;
  auto window = SdlWindow::Create(wo);
  if (!window) return R::Fail(window.error());

  // From here an early return also destroys p; device_ is still null then, so the destructor
  // leaves the installed Device alone.
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->window_ = window.take();
  // The renderers can still fail (a shader the driver rejects); nothing is
  // added to the engine until they are built.
  auto render = SdlRenderSystem::AddTo(engine, p->window_);
  if (!render) return R::Fail(render.error() + ". Run headless with: skyramp --headless");
  p->render_ = render.value();
  p->input_ = &engine.AddSystem<SdlInputSystem>(p->window_);
  // Window units rather than pixels, matching the pointer positions the UI tests against.
  const glm::ivec2 s = p->window_->size();
  engine.input().SetScreenSize(s.x, s.y);
  p->device_ = std::make_shared<SdlDevice>();
  Device::Install(p->device_);
  return R::Ok(std::move(p));
}

SdlPlatform::~SdlPlatform() {
  // Back to the recording device, unless someone else installed theirs since.
  if (device_ && &Device::Get() == device_.get()) Device::Install(nullptr);
}

// False while no input system is attached.
bool SdlPlatform::quitRequested() const { return input_ && input_->quitRequested(); }

glm::ivec2 SdlPlatform::windowSize() const { return window_->windowedSize(); }

bool SdlPlatform::isFullscreen() const { return window_->isFullscreen(); }

void SdlPlatform::SetFullscreen(bool on) { window_->SetFullscreen(on); }

void SdlPlatform::RequestScreenshot(std::filesystem::path path, SdlRenderSystem::ScreenshotDone done) {
  render_->RequestScreenshot(std::move(path), std::move(done));
}

}  // namespace skyramp
