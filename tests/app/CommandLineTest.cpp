/*
 * Runs ParseAppCommandLine on made-up argument lists and checks both ways it can end: with
 * options, or with none and an exit code. Bad lines give code 2 and help gives 0, so the code is
 * what tells the two apart. The remaining tests check the defaults, which settings stay unset, and
 * how explicit choices are read.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skyramp {
namespace {

CommandLineResult Parse(std::vector<std::string> args) {
  // The program name must go in before the pointers are taken, since inserting into the vector
  // moves its strings and would leave earlier pointers dangling. The pointers stay valid for the
  // call because args lives until this function returns.
  args.insert(args.begin(), "skyramp");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseAppCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(AppCommandLine, RefusesBadCommandLinesWithStatusTwo) {
  // The rows mix unknown words, bad values, a missing value, files that do not exist and options
  // that clash. "--width 10" is a proper number and is refused for its size, unlike "abc".
  const std::vector<std::vector<std::string>> bad = {
      {"--no-such-option"},
      {"extra-word"},
      {"--log-level", "loud"},
      {"--width", "abc"},
      {"--width", "10"},
      {"--frames", "10"},  // only with --screenshot
      {"--screenshot", "a.png", "--frames", "0"},
      {"--headless", "--screenshot", "a.png"},
      {"--headless", "--fullscreen"},
      {"--headless", "--width", "800"},
      {"--fullscreen", "--windowed"},
      {"--script", "/no/such/script.txt"},
      {"--config", "/no/such/config.json"},
      {"--data-dir"},
  };
  for (const auto& args : bad) {
    CommandLineResult r = Parse(args);
    // The label shows just the first argument, so a failure under "--headless" may come from any
    // of three rows.
    EXPECT_FALSE(r.options.has_value()) << args.front();
    EXPECT_EQ(r.exitCode, 2) << args.front();
  }
}

TEST(AppCommandLine, HelpExitsWell) {
  CommandLineResult r = Parse({"--help"});
  EXPECT_FALSE(r.options.has_value());
  EXPECT_EQ(r.exitCode, 0);
}

TEST(AppCommandLine, NoArgumentsOpenTheWindowWithRememberedSettings) {
  CommandLineResult r = Parse({});
  ASSERT_TRUE(r.options.has_value());
  const AppOptions& o = *r.options;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.width.has_value()) << "unset, so the last run's size is used";
  // Fullscreen has three states: unset here, false after --windowed and true after --fullscreen.
  EXPECT_FALSE(o.fullscreen.has_value());
  EXPECT_TRUE(o.script.empty());
  // The frame count has a default even though no screenshot was asked for.
  EXPECT_EQ(o.screenshotFrames, 120);
  EXPECT_EQ(o.logLevel, log::Level::Info);
}

TEST(AppCommandLine, ReadsAHeadlessRun) {
  CommandLineResult r =
      Parse({"--headless", "--script", "-", "--keep-going", "--data-dir", "d", "--log-level", "debug", "--test-track"});
  ASSERT_TRUE(r.options.has_value());
  const AppOptions& o = *r.options;
  EXPECT_TRUE(o.headless);
  // A dash is accepted as it stands, while the path of a script that does not exist is refused.
  EXPECT_EQ(o.script, "-");
  EXPECT_TRUE(o.keepGoing);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.logLevel, log::Level::Debug);
  EXPECT_TRUE(o.testTrack);
}

TEST(AppCommandLine, ReadsWindowChoices) {
  CommandLineResult r = Parse({"--width", "800", "--height", "600", "--windowed", "--screenshot", "s.png", "--frames", "5"});
  ASSERT_TRUE(r.options.has_value());
  const AppOptions& o = *r.options;
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.fullscreen, false) << "--windowed is remembered as a choice, not left unset";
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.screenshotFrames, 5);
  EXPECT_EQ(Parse({"--fullscreen"}).options->fullscreen, true);
}

}  // namespace
}  // namespace skyramp
