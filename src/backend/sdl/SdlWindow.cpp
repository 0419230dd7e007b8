/*
 * Opens an SDL window with an OpenGL context and wraps the calls the renderer needs on it. Create
 * goes from SDL's video system to the window, the context and a version check, and turns each
 * fatal failure into a message with a headless hint; missing gamepads or vsync are just logged.
 * The object records what it has acquired, which lets the destructor clean up after a partial
 * Create as well.
 */
#include "backend/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

constexpr const char* kHeadlessHint = ". Run headless with: skyramp --headless";

// SDL's error text is empty when nothing was recorded, so a fallback keeps messages readable.
std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

// Must run before the window is created, because SDL chooses the window's pixel format from these
// values.
void RequestGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Anti-aliasing happens in our own offscreen target, so the window needs none.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

sdl::Result<std::shared_ptr<SdlWindow>> SdlWindow::Create(const Options& options) {
  using R = sdl::Result<std::shared_ptr<SdlWindow>>;
  // Built first so that any early return below releases what was acquired so far.
  std::shared_ptr<SdlWindow> w(new SdlWindow());

  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return R::Fail("no display found: " + SdlError() + kHeadlessHint);
  w->sdlInited_ = true;
  // Without a display SDL falls back to drivers that show nothing; a window
  // nobody can see is no window, unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  // A null driver name must not reach std::string.
  const std::string driverName = driver ? driver : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=offscreen the offscreen driver is accepted; with the variable unset, the
  // same driver counts as no display.
  if ((driverName == "offscreen" || driverName == "dummy") && !(requested && driverName == requested))
    return R::Fail("no display found: no X11 or Wayland display (SDL offers only its '" + driverName + "' driver)" +
                   kHeadlessHint);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::Warn("gamepads unavailable: {}", SdlError());

  RequestGlAttributes();
  // A stored size of 100x100 opens as 320x240.
  const int width = std::clamp(options.width, 320, 16384);
  const int height = std::clamp(options.height, 240, 16384);
  // Recorded even when opening fullscreen, so there is a windowed size to report before any
  // resize.
  w->windowed_ = {width, height};
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
  if (!w->window_) return R::Fail("no display found: cannot open a window: " + SdlError() + kHeadlessHint);

  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_)
    return R::Fail("no usable OpenGL 3.3: " + SdlError() + kHeadlessHint);
  if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0)
    return R::Fail("no usable OpenGL 3.3: " + SdlError() + kHeadlessHint);

  // Needs the current context made above. The result is ten times the major version plus the
  // minor, so 3.3 reads as 33.
  const int version = epoxy_gl_version();
  const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glDescription_ = std::string("OpenGL ") + (glVersion ? glVersion : "?") + " on " + (glRenderer ? glRenderer : "?");
  // Desktop GL 3.3, or GLES 3.0 where a phone build asks for it.
  if (version < (epoxy_is_desktop_gl() ? 33 : 30))
    return R::Fail("no usable OpenGL 3.3: the driver offers " + w->glDescription_ + kHeadlessHint);

  // Applies to the current context. Failing to switch vsync off is not reported.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    log::Warn("vsync unavailable: {}", SdlError());
  log::Info("window {}x{}{} ({}), {}", width, height, options.fullscreen ? " fullscreen" : "", driverName,
            w->glDescription_);
  return R::Ok(std::move(w));
}

// The context goes before its window, and both before SDL's video system shuts down.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInited_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// In window units; drawableSize() gives pixels. On a high-DPI screen with scale 2, 1280x720 here
// is 2560x1440 there.
glm::ivec2 SdlWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool SdlWindow::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlWindow::isMinimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

// Does nothing when already in the wanted state. A refused switch is logged and the window stays
// as it was.
void SdlWindow::SetFullscreen(bool on) {
  if (on == isFullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::Warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SdlError());
}

// Skipped in fullscreen, where the size is the desktop's and would overwrite the windowed one.
void SdlWindow::NoteResized() {
  if (!isFullscreen()) windowed_ = size();
}

// Asking SDL first avoids a needless context switch, so this is cheap to call every frame.
void SdlWindow::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

// Shows the back buffer; with vsync on, this may wait for the display.
void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

unsigned SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

}  // namespace skyramp
