#pragma once
// The level's elapsed-time label, "mm:ss": minutes and seconds of a timer,
// each at least two digits (minutes are not capped: 6000 s is "100:00").
#include <cstdint>
#include <string>

namespace skyramp {

class HUDMenuController;

struct ElapsedTime {
  int32_t mints = 0;
  int32_t sec = 0;
};

// Negative and non-finite timers read as 0; minutes stop at the largest int32.
ElapsedTime SplitElapsed(float timer);
std::string ElapsedLabel(int32_t mints, int32_t sec);

// One frame of a level controller's clock: advances `timer` by the scaled
// frame step while `running`, splits it into `time` and writes the label of
// `hud` when there is one.
void TickLevelClock(float& timer, bool running, ElapsedTime& time, HUDMenuController* hud);

}  // namespace skyramp
