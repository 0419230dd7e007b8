/*
 * Checks the two pure functions behind a progress bar: one turns a fill into a percentage text,
 * the other advances the fill by elapsed time.
 */
#include <gtest/gtest.h>

#include <limits>

#include "menus/ProgressText.hpp"

using namespace skyramp;

TEST(ProgressText, RoundsHalvesToEvenAndStopsAtHundred) {
  struct Case {
    float fill;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0%"},    {0.0017f, "0%"}, {0.37f, "37%"}, {0.125f, "12%"},  // 12.5 → 12
      {0.135f, "14%"},  // 13.5 → 14 (nearest even); single-precision 0.135 is just above
      {0.995f, "100%"}, {1.0f, "100%"}, {1.7f, "100%"}, {-0.2f, "0%"},
      {std::numeric_limits<float>::quiet_NaN(), "0%"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentageText(c.fill), c.text) << c.fill;
}

TEST(ProgressText, BarGrowsTenPercentPerSecondOfGameTimeAndHoldsAtOne) {
  float f = 0.0f;
  // Sixty steps of 1/60 s add up to one second, so the fill reaches 0.1 apart from rounding error.
  for (int i = 0; i < 60; ++i) f = AdvanceBar(f, 1.0f / 60.0f);
  EXPECT_NEAR(f, 0.1f, 1e-4f);
  EXPECT_EQ(PercentageText(f), "10%");
  EXPECT_FLOAT_EQ(AdvanceBar(0.5f, 0.0f), 0.5f) << "a frozen game holds the bar";
  // 0.99 + 0.1 would be 1.09, so the result is capped at 1.
  EXPECT_FLOAT_EQ(AdvanceBar(0.99f, 1.0f), 1.0f);
}
