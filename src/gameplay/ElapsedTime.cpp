/*
 * Converts a running timer into whole minutes and seconds and writes them to the HUD label,
 * deriving both from the timer each time so that rounding never builds up.
 */
#include "gameplay/ElapsedTime.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "gameplay/HUDMenuController.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {

ElapsedTime SplitElapsed(float timer) {
  const double t = std::isfinite(timer) && timer > 0.0f ? static_cast<double>(timer) : 0.0;
  const double minutes = std::floor(t / 60.0);
  constexpr double kMaxMinutes = static_cast<double>(std::numeric_limits<int32_t>::max());
  ElapsedTime e;
  e.mints = minutes >= kMaxMinutes ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(minutes);
  // For 125.7 seconds, minutes is 2 and the remainder 5.7 gives 5. The clamp keeps rounding in the
  // subtraction from producing -1 or 60.
  e.sec = static_cast<int32_t>(std::clamp(std::floor(t - minutes * 60.0), 0.0, 59.0));
  return e;
}

std::string ElapsedLabel(int32_t mints, int32_t sec) { return fmt::format("{:02}:{:02}", mints, sec); }

void TickLevelClock(float& timer, bool running, ElapsedTime& time, HUDMenuController* hud) {
  if (running) timer += Time::deltaTime();
  time = SplitElapsed(timer);
  if (hud)
    if (Text* label = hud->TimeLabel.get()) label->text = ElapsedLabel(time.mints, time.sec);
}

}  // namespace skyramp
