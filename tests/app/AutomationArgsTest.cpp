/*
 * Checks the parsers for command arguments, and the float-to-JSON conversion, against tables of
 * accepted and refused text. An empty optional in a table means the text must be refused.
 */
#include "app/AutomationArgs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace skyramp {
namespace {

TEST(ParseWholeNumber, AcceptsOnlyAWholeDecimalNumber) {
  struct Case {
    std::string text;
    std::optional<int64_t> value;
  };
  // The last two cases sit on either side of the int64 limit: 9223372036854775807 fits, and one
  // more must be refused, not wrapped or clamped.
  const Case cases[] = {
      {"0", 0},        {"42", 42},          {"-7", -7},           {"+5", 5},
      {"", {}},        {" 1", {}},          {"1 ", {}},           {"1.0", {}},
      {"1e3", {}},     {"0x10", {}},        {"12abc", {}},        {"+-1", {}},
      {"+", {}},       {"-", {}},           {"--1", {}},
      {"9223372036854775807", INT64_MAX},   {"9223372036854775808", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << "text [" << c.text << "]";
}

TEST(ParseDecimal, AcceptsFiniteNumbersOnly) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  // "1e400" is well formed but beyond the range of a double, so it is refused like "inf". A
  // decimal comma is refused here, although the save store reads one.
  const Case cases[] = {
      {"1", 1.0},     {"0.5", 0.5},   {"-2.25", -2.25}, {"+3", 3.0}, {"1e2", 100.0},
      {"", {}},       {"nan", {}},    {"inf", {}},      {"-inf", {}}, {"1e400", {}},
      {"1,5", {}},    {"0.5s", {}},   {".", {}},        {"+-1", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << "text [" << c.text << "]";
}

TEST(ParseTrueFalse, KnowsTheTwoWordsExactly) {
  EXPECT_EQ(ParseTrueFalse("true"), true);
  EXPECT_EQ(ParseTrueFalse("false"), false);
  for (const char* bad : {"True", "1", "0", "yes", ""}) EXPECT_EQ(ParseTrueFalse(bad), std::nullopt) << bad;
}

TEST(JsonFloat, ShowsTheShortestTextOfTheFloat) {
  // Plain widening of 0.6f gives about 0.6000000238, which would fail this exact comparison.
  EXPECT_EQ(JsonFloat(0.6f), 0.6);
  EXPECT_EQ(JsonFloat(4267.3f), 4267.3);
  EXPECT_EQ(JsonFloat(-1942.0f), -1942.0);
  EXPECT_TRUE(std::isnan(JsonFloat(NAN))) << "a broken value stays visible (null in JSON), not 0";
}

}  // namespace
}  // namespace skyramp
