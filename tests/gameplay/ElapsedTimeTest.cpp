// The elapsed-time label and the level clock that writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LevelTestKit.hpp"
#include "gameplay/ElapsedTime.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp {
namespace {

// Follows a float timer in seconds through SplitElapsed to the label text, first on plain values
// and then in a running level, where the clock counts scaled game time. Whole seconds are cut, not
// rounded, so 59.9 gives 00:59, and negative, NaN and infinite timers all read 00:00.
TEST(ElapsedLabel, MinutesAndSecondsWithTwoDigitsAtLeast) {
  struct Case {
    float timer;
    const char* label;
  } const cases[] = {{0.0f, "00:00"},    {59.9f, "00:59"},   {60.0f, "01:00"},
                     {605.0f, "10:05"},  {6000.0f, "100:00"}, {-3.0f, "00:00"},
                     {std::numeric_limits<float>::quiet_NaN(), "00:00"},
                     {std::numeric_limits<float>::infinity(), "00:00"}};
  for (const Case& c : cases) {
    const ElapsedTime t = SplitElapsed(c.timer);
    EXPECT_EQ(ElapsedLabel(t.mints, t.sec), c.label) << "timer " << c.timer;
  }
}

TEST(ElapsedLabel, AHugeTimerStopsAtTheLargestMinute) {
  const ElapsedTime t = SplitElapsed(1e30f);
  // 1e30 seconds is finite but holds far more minutes than an int32_t can, and an out-of-range
  // float to integer conversion is undefined in C++, so the minutes have to be limited.
  EXPECT_EQ(t.mints, std::numeric_limits<int32_t>::max());
  EXPECT_GE(t.sec, 0);
  EXPECT_LE(t.sec, 59);
}

TEST(LevelClock, RunsOnGameTimeFrozenByPauseAndSlowedAfterTheFinish) {
  testing::LevelWorld w;
  GameMaster& gm = w.gm();
  w.Run(2.0);
  const float atTwo = gm.timer;
  EXPECT_NEAR(atTwo, 2.0f, 0.1f);
  EXPECT_EQ(w.hud().TimeLabel->text, "00:02");

  Time::SetTimeScale(0.0f);
  w.Run(3.0);
  EXPECT_FLOAT_EQ(gm.timer, atTwo) << "a frozen game does not count";
  EXPECT_EQ(w.hud().TimeLabel->text, "00:02");

  Time::SetTimeScale(0.2f);
  w.Run(5.0);
  EXPECT_NEAR(gm.timer, atTwo + 1.0f, 0.05f) << "five real seconds at a fifth of the speed";
}

}  // namespace
}  // namespace skyramp
