// The driver's run: one answer line per command, the exit status, and
// nothing escaping a command or a frame.
#include "app/AutomationDriver.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandTable.hpp"
#include "AppTestSupport.hpp"

namespace skyramp {
namespace {

// Parses line by line, so the output must hold one complete JSON value per line. A blank or broken
// line makes the parser throw, which fails the calling test instead of being skipped.
std::vector<Json> Lines(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(Json::parse(line));
  return out;
}

// The frame count comes from the host and not from the answers, so a test can compare what the
// driver reported with what was really run.
struct RunResult {
  int status;
  std::vector<Json> answers;
  int frames;
};

class DriverRunTest : public ::testing::Test {
 protected:
  // A new driver is made per call, but the host belongs to the fixture. Limits set on the host
  // beforehand therefore apply to the run, and a second call in one test would go on from the
  // first call's frame count.
  RunResult RunScript(const std::string& script, bool keepGoing = false) {
    AutomationDriver driver(host_);
    std::istringstream in(script);
    std::ostringstream out;
    const int status = driver.Run(in, out, keepGoing);
    return {status, Lines(out.str()), host_.frames};
  }
  testing::FakeHost host_;
};

TEST_F(DriverRunTest, AnswersEachCommandOnOneLineAndSkipsBlanksAndComments) {
  // Of these six lines three are commands: the comment, the empty line and the line of spaces give
  // no answer at all, and the carriage return after "frames 3" must not become part of the number.
  RunResult r = RunScript("# set-up\n\nframes 2\n   \nframes 3\r\ntime\n");
  EXPECT_EQ(r.status, 0) << "end of input ends the run well";
  ASSERT_EQ(r.answers.size(), 3u);
  EXPECT_EQ(r.answers[0], Json::parse(R"({"ok":true,"frames":2,"frame":2})"));
  // "frame" is the running total, 2 + 3 = 5, while "frames" is what a single command ran. The time
  // command reads the same 5 because it runs no frame.
  EXPECT_EQ(r.answers[1]["frame"], 5);
  EXPECT_EQ(r.answers[2]["frame"], 5);
  EXPECT_EQ(r.frames, 5);
}

TEST_F(DriverRunTest, TheFirstFailureEndsTheRunWithStatusOne) {
  // The bad number gets its own answer before the run stops, which makes two answers. The frame
  // total of 1 shows that the third line never ran.
  RunResult r = RunScript("frames 1\nframes x\nframes 1\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.answers.size(), 2u) << "nothing runs after the failed command";
  EXPECT_EQ(r.answers[1]["ok"], false);
  EXPECT_EQ(r.frames, 1);
}

TEST_F(DriverRunTest, KeepGoingRunsEveryCommandButStillFails) {
  // Two kinds of failure sit between the good commands, a bad argument and an unknown name. Both
  // must be passed over for the total to reach 1 + 1 = 2 frames.
  RunResult r = RunScript("frames 1\nframes x\nnosuch\nframes 1\n", /*keepGoing=*/true);
  EXPECT_EQ(r.status, 1) << "a failure is still reported in the exit status";
  ASSERT_EQ(r.answers.size(), 4u);
  EXPECT_EQ(r.answers[3]["ok"], true);
  EXPECT_EQ(r.frames, 2);
}

TEST_F(DriverRunTest, QuitEndsTheRunAtOnce) {
  RunResult r = RunScript("frames 1\nquit\nframes 5\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 2u);
  EXPECT_EQ(r.answers[1], Json::parse(R"({"ok":true})"));
  EXPECT_EQ(r.frames, 1);
}

TEST_F(DriverRunTest, TheGameEndingTheRunCutsTheCommandShortAndEndsWell) {
  // The host ends the game at frame 3 of the 10 asked for, so the answer counts 3 frames. The
  // second command gets no answer because the run is already over.
  host_.stopAtFrame = 3;
  RunResult r = RunScript("frames 10\nframes 10\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_EQ(r.answers[0]["frames"], 3);
  EXPECT_EQ(r.answers[0]["ended"], true);
}

TEST_F(DriverRunTest, AFailingFrameFailsItsCommandAndTheRunGoesOn) {
  host_.failAtFrame = 2;
  RunResult r = RunScript("frames 5\nframes 1\n", /*keepGoing=*/true);
  ASSERT_EQ(r.answers.size(), 2u);
  EXPECT_EQ(r.answers[0], Json::parse(R"({"ok":false,"error":"frames: a frame failed: boom"})"));
  EXPECT_EQ(r.answers[1]["ok"], true);
}

TEST_F(DriverRunTest, TextThatIsNotUtf8StillGivesAValidJsonLine) {
  // The bytes ff and fe cannot occur in UTF-8. Lines() would throw if they reached the output
  // unchanged, so parsing the answer is itself part of the check.
  RunResult r = RunScript("key \xff\xfe\n");
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_EQ(r.answers[0]["ok"], false);
}

TEST(CommandTable, NoExceptionEscapesAHandler) {
  testing::FakeHost host;
  CommandTable t;
  t.Add({"std", "std", "", 0, 0, [](CommandContext&) -> Json { throw std::runtime_error("disk on fire"); }});
  // An int has no what() text, so the table needs a catch-all besides its handling of
  // std::exception.
  t.Add({"odd", "odd", "", 0, 0, [](CommandContext&) -> Json { throw 42; }});
  // Argument indexes start at 0 but the message counts from 1, so asking for arg(3) reports
  // argument 4.
  t.Add({"arg", "arg", "", 0, 0, [](CommandContext& c) -> Json { return Json(c.arg(3)); }});
  const std::string std_[] = {"std"}, odd[] = {"odd"}, arg[] = {"arg"};
  EXPECT_EQ(testing::ErrorOf(t.Run(host, std_)), "std: disk on fire");
  EXPECT_EQ(testing::ErrorOf(t.Run(host, odd)), "odd: failed with an unknown exception");
  EXPECT_EQ(testing::ErrorOf(t.Run(host, arg)), "arg: missing argument 4");
}

TEST(CommandTable, EveryStandardCommandIsDocumented) {
  std::ifstream doc(std::string(SKYRAMP_SOURCE_DIR) + "/docs/automation.md");
  ASSERT_TRUE(doc) << "docs/automation.md is missing";
  // The extra parentheses around the first iterator matter: without them this would declare a
  // function instead of a string.
  const std::string text((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
  const CommandTable table = StandardCommands();
  for (const auto& c : table.commands()) {
    // The whole usage text must match the heading, so changing a command's usage means changing
    // the document too.
    EXPECT_NE(text.find("### `" + c.usage + "`"), std::string::npos)
        << "docs/automation.md has no heading ### `" << c.usage << "`";
    EXPECT_TRUE(c.usage.starts_with(c.name)) << c.name;
    EXPECT_FALSE(c.summary.empty()) << c.name;
  }
}

}  // namespace
}  // namespace skyramp
