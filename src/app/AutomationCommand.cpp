/*
 * Checks argument access and steps frames for a handler, turning a missing word or a failed frame
 * into a CommandError.
 */
#include "app/AutomationCommand.hpp"

#include "app/AutomationHost.hpp"

namespace skyramp {

Engine& CommandContext::engine() const { return host_.engine(); }

const std::string& CommandContext::arg(std::size_t i) const {
  if (i >= args_.size()) Fail("missing argument " + std::to_string(i + 1));
  return args_[i];
}

bool CommandContext::Frame() {
  if (stopped_) return false;
  FrameResult r = host_.StepFrame();
  // Set before Fail can throw, so a stop reported together with an error is not lost.
  if (r.stop) stopped_ = true;
  if (!r.error.empty()) Fail("a frame failed: " + r.error);
  return !stopped_;
}

void CommandContext::Fail(const std::string& message) const {
  throw CommandError(std::string(command_) + ": " + message);
}

}  // namespace skyramp
