/*
 * Moves a real and a scaled clock forward once per frame, and sends the static accessors to the
 * installed Time or, with none installed, to a built-in fallback.
 */
#include "platform/core/Time.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {
Time g_fallback;
Time* g_active = &g_fallback;
}  // namespace

Time& Time::Active() { return *g_active; }
void Time::SetActive(Time* t) { g_active = t ? t : &g_fallback; }

void Time::SetTimeScale(float s) {
  if (!std::isfinite(s) || s < 0.0f) {
    log::Warn("time scale {} refused; keeping {}", s, Active().scale);
    return;
  }
  Active().scale = std::min(s, 100.0f);
}

void Time::BeginFrame(float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0.0f) realDelta = 0.0f;
  // At scale 0.5, a 0.3 s hitch adds 0.1 to realClock and 0.05 to gameClock.
  realDelta = std::min(realDelta, kMaxFrameDelta);
  ++frame;
  unscaledDelta = realDelta;
  delta = realDelta * scale;
  realClock += realDelta;
  gameClock += delta;
}

void Time::Reset() { *this = Time(); }

}  // namespace skyramp
