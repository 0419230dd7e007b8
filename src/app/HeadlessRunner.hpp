#pragma once
// Runs the game without a window at a fixed 1/60 s per frame on a virtual
// clock, driven by automation commands; answers go to an output stream.
#include <iosfwd>
#include <memory>

#include "app/AutomationHost.hpp"
#include "app/EngineSetup.hpp"
#include "platform/core/Engine.hpp"

namespace skyramp {

class RecordingDevice;

class HeadlessRunner : public AutomationHost {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;
  static constexpr int kScreenWidth = 1920;
  static constexpr int kScreenHeight = 1080;

  explicit HeadlessRunner(const EngineSetupOptions& setup = {});
  ~HeadlessRunner() override;

  // False when the game could not start (the reason is logged).
  bool started() const { return started_; }

  // Runs the commands read from `commands`; returns the exit status.
  int Run(std::istream& commands, std::ostream& answers, bool keepGoing);

  Engine& engine() override { return engine_; }
  FrameResult StepFrame() override;

 private:
  std::shared_ptr<RecordingDevice> device_;
  Engine engine_;
  bool started_ = false;
};

}  // namespace skyramp
