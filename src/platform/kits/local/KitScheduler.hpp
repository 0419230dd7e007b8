#pragma once
// Real-time timers of the local stand-ins. Work scheduled here runs from the
// frame loop (LocalKitHost's Update), never inside the call that scheduled
// it, as a real kit's callbacks would.
#include <cstddef>
#include <functional>

namespace skyramp {

class KitScheduler {
 public:
  // Runs fn once `seconds` of real time have passed; 0 means the next frame.
  static void After(float seconds, std::function<void()> fn);
  static void Tick(float realDelta);
  static std::size_t pending();
  static void Clear();
};

}  // namespace skyramp
