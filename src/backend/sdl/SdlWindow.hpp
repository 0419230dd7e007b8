#pragma once
// The game window and its OpenGL 3.3 core context. Creation never throws: a
// machine without a display or without a usable GL gets a message that points
// at the headless mode.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "backend/sdl/Result.hpp"

struct SDL_Window;

namespace skyramp {

class SdlWindow {
 public:
  struct Options {
    std::string title = "Skyramp";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless
    bool vsync = true;
    bool hidden = false;      // tests and benchmarks draw off screen only
  };

  static sdl::Result<std::shared_ptr<SdlWindow>> Create(const Options& options);

  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Window size in the units of mouse and touch events.
  glm::ivec2 size() const;
  // Framebuffer size in pixels (larger than size() on high-density screens).
  glm::ivec2 drawableSize() const;
  bool isFullscreen() const;
  bool isMinimized() const;
  void SetFullscreen(bool on);
  // The size to remember for the next start: the windowed size, also while
  // fullscreen.
  glm::ivec2 windowedSize() const { return windowed_; }

  void MakeCurrent();
  void Swap();
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe"
  const std::string& glDescription() const { return glDescription_; }
  unsigned windowId() const;
  SDL_Window* handle() const { return window_; }

  // Called by the input system when the window was resized.
  void NoteResized();

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlInited_ = false;
  glm::ivec2 windowed_{1280, 720};
  std::string glDescription_;
};

}  // namespace skyramp
