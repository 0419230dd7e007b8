/*
 * Feeds single command lines to ParseCommandLine and checks the tokens it splits out, or that it
 * refuses the line and gives a reason. A table of cases drives one parameterised test, so another
 * splitting rule needs just another row. The length limit has its own test, because its input is
 * built from the limit itself.
 */
#include "app/AutomationParser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skyramp {
namespace {

struct ParseCase {
  std::string line;
  std::vector<std::string> tokens;
  // Rows for good lines leave this out. Refused rows set it to false and expect no tokens.
  bool ok = true;
};

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, SplitsOrRefusesTheLine) {
  const ParseCase& c = GetParam();
  ParsedLine p = ParseCommandLine(c.line);
  EXPECT_EQ(p.ok(), c.ok) << "line [" << c.line << "] error: " << p.error;
  // Tokens are compared for refused lines too, so an unclosed quote after "x" must give back an
  // empty list and not the "x" already read.
  EXPECT_EQ(p.tokens, c.tokens) << "line [" << c.line << "]";
  if (!c.ok) {
    EXPECT_FALSE(p.error.empty()) << "a refused line says why";
  }
}

// The row with a zero byte passes the length 9 (6 letters, the zero byte, a space and a digit),
// since a plain literal would end at the zero byte and look like a valid "frames".
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{"frames 60", {"frames", "60"}},
        ParseCase{"  click \t LoadLevel   4  ", {"click", "LoadLevel", "4"}},
        ParseCase{"", {}},
        ParseCase{"   \t ", {}},
        ParseCase{"# a comment", {}},
        ParseCase{"   # indented comment", {}},
        ParseCase{"state Coins # not a comment here", {"state", "Coins", "#", "not", "a", "comment", "here"}},
        ParseCase{"scene\r", {"scene"}},
        ParseCase{"\r", {}},
        ParseCase{R"(set LastDateAd1 "2024 01 02")", {"set", "LastDateAd1", "2024 01 02"}},
        ParseCase{R"(set LastDateAd1 "")", {"set", "LastDateAd1", ""}},
        ParseCase{R"(x "a \"b\" \\c")", {"x", R"(a "b" \c)"}},
        ParseCase{R"(x a"b c"d)", {"x", "ab cd"}},
        ParseCase{R"(x "a\nb")", {"x", R"(a\nb)"}},  // only \" and \\ are escapes
        ParseCase{R"(x "open)", {}, false},
        ParseCase{"x \"", {}, false},
        ParseCase{std::string("frames\0 1", 9), {}, false},
        ParseCase{"frames \x1b[1m", {}, false},
        ParseCase{"frames 1\x7f", {}, false},
        ParseCase{"caf\xc3\xa9 1", {"caf\xc3\xa9", "1"}}));

TEST(ParseCommandLine, RefusesOverlongLines) {
  // The prefix adds 7 characters to a run of digits that already fills the limit, so the line is 7
  // too long.
  const std::string longLine = "frames " + std::string(kMaxCommandLineLength, '1');
  ParsedLine p = ParseCommandLine(longLine);
  EXPECT_FALSE(p.ok());
  EXPECT_TRUE(p.tokens.empty());
}

}  // namespace
}  // namespace skyramp
