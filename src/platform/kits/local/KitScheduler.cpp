/*
 * Keeps callbacks in a list, each with a due time on a clock that only Tick moves forward. After
 * files a callback and makes sure the host is there; Tick takes the due ones out of the list and
 * then runs them.
 */
#include "platform/kits/local/KitScheduler.hpp"

#include <cmath>
#include <exception>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/kits/local/LocalKitHost.hpp"

namespace skyramp {

namespace {

struct Timer {
  double due;
  std::uint64_t serial;
  std::function<void()> fn;
};

struct SchedulerState {
  double clock = 0.0;
  std::uint64_t serial = 0;
  std::vector<Timer> timers;
};

SchedulerState& Scheduler() {
  static SchedulerState s;
  return s;
}

}  // namespace

void KitScheduler::After(float seconds, std::function<void()> fn) {
  if (!fn) return;
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  SchedulerState& s = Scheduler();
  s.timers.push_back({s.clock + seconds, s.serial++, std::move(fn)});
  LocalKitHost::Ensure();
}

void KitScheduler::Tick(float realDelta) {
  SchedulerState& s = Scheduler();
  if (std::isfinite(realDelta) && realDelta > 0.0f) s.clock += realDelta;
  // Only timers that existed before this tick; ones they add wait for the next.
  const std::uint64_t limit = s.serial;
  // Due callbacks leave the list before the first one runs, because a callback may call After or
  // Clear and so change the list. They run in list order, not sorted by due time.
  std::vector<std::function<void()>> due;
  std::erase_if(s.timers, [&](Timer& t) {
    // The small slack lets a timer run now when only rounding separates its due time from the
    // clock.
    if (t.serial >= limit || t.due > s.clock + 1e-9) return false;
    due.push_back(std::move(t.fn));
    return true;
  });
  for (auto& fn : due) {
    try {
      fn();
    } catch (const std::exception& e) {
      log::Error("a local kit callback failed: {}", e.what());
    }
  }
}

std::size_t KitScheduler::pending() { return Scheduler().timers.size(); }

// Callbacks that a running Tick has already taken out still run. The serial is not set back, so
// numbers are not reused.
void KitScheduler::Clear() {
  Scheduler().timers.clear();
  Scheduler().clock = 0.0;
}

}  // namespace skyramp
