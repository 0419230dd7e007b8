#pragma once
// What the automation driver needs from the runner it runs in: the engine,
// a way to run one frame (the windowed runner also pumps events and draws),
// and the window's facilities when there is one.
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace skyramp {

class Engine;

struct ScreenshotStatus {
  bool finished = false;  // written, or given up on
  bool ok = false;
  std::string error;
};

struct FrameResult {
  bool stop = false;   // the run must end: the game asked to quit, or the window closed
  std::string error;   // what a frame threw; the frame was cut short but the run goes on
};

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;

  virtual Engine& engine() = 0;
  // Runs one whole frame. Never throws: a throwing frame is reported in error.
  virtual FrameResult StepFrame() = 0;

  virtual bool hasWindow() const { return false; }
  // Asks for the next rendered frame to be written as a PNG (window only);
  // screenshotStatus() tells how it went once a frame has run.
  virtual bool RequestScreenshot(const std::filesystem::path& /*file*/) { return false; }
  virtual ScreenshotStatus screenshotStatus() const { return {}; }
  // Reference-canvas pixels (1920×1080) to window pixels.
  virtual glm::vec2 CanvasToWindow(glm::vec2 canvas) const { return canvas; }
};

}  // namespace skyramp
