/*
 * Owns an engine and a recording device and lets an AutomationDriver step them. The device is
 * installed before the game is set up, and the destructor installs null in its place. Each frame
 * advances by the constant kFrameTime, so game time does not depend on the machine's speed.
 */
#include "app/HeadlessRunner.hpp"

#include <exception>

#include "app/AutomationDriver.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"

namespace skyramp {

HeadlessRunner::HeadlessRunner(const EngineSetupOptions& setup) : device_(std::make_shared<RecordingDevice>()) {
  Device::Install(device_);
  engine_.input().SetScreenSize(kScreenWidth, kScreenHeight);
  try {
    started_ = SetUpEngine(engine_, setup);
  } catch (const std::exception& e) {
    // started_ keeps its initial false here, so construction still completes and the caller learns
    // of the failure from started().
    log::Error("the game could not start: {}", e.what());
  }
}

HeadlessRunner::~HeadlessRunner() { Device::Install(nullptr); }

FrameResult HeadlessRunner::StepFrame() {
  FrameResult r;
  try {
    engine_.Frame(kFrameTime);
  } catch (const std::exception& e) {
    r.error = e.what();
  } catch (...) {
    r.error = "unknown exception";
  }
  if (!r.error.empty()) log::Error("frame {} failed: {}", engine_.time().frame, r.error);
  // Read after a failed frame too, since the game may have asked to quit before it threw.
  r.stop = device_->quitRequested;
  return r;
}

int HeadlessRunner::Run(std::istream& commands, std::ostream& answers, bool keepGoing) {
  AutomationDriver driver(*this);
  const int status = driver.Run(commands, answers, keepGoing);
  if (device_->quitRequested) log::Info("the game asked to quit");
  return status;
}

}  // namespace skyramp
