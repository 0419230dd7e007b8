// Every malformed command answers one error naming the command and what is
// wrong with it, and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/AutomationDriver.hpp"
#include "app/HeadlessRunner.hpp"
#include "AppTestSupport.hpp"

namespace skyramp {
namespace {

struct BadCommand {
  std::string line;
  // Just a part of the message, so several rows can use the same line to check different parts of
  // one error, as the "nosuch" rows do for the name and for the list of commands.
  std::string errorContains;
};

// The test framework builds a new fixture for each row, so every malformed line meets a freshly
// started runner and no row depends on the ones before it.
class MalformedCommandTest : public ::testing::TestWithParam<BadCommand> {
 protected:
  testing::CleanState state_;
  HeadlessRunner runner_;
  AutomationDriver driver_{runner_};
};

TEST_P(MalformedCommandTest, AnswersOneErrorAndChangesNothing) {
  const BadCommand& c = GetParam();
  // Stops here if the start failed, since an error answer would then say nothing about the
  // command's own checks.
  ASSERT_TRUE(runner_.started());
  // Frame and coins are noted before the command and compared afterwards, so the test needs no
  // fixed starting values.
  const auto frameBefore = runner_.engine().time().frame;
  const int32_t coinsBefore = DataCentre::Coins;

  auto out = driver_.Execute(c.line);
  // This has to be an ASSERT, because the lines below dereference the answer.
  ASSERT_TRUE(out.has_value()) << c.line;
  EXPECT_FALSE(out->ok) << c.line;
  // Exactly two members means that a command refused halfway leaves none of its normal result
  // fields in the answer.
  EXPECT_EQ(out->answer.size(), 2u) << "an error answer is {ok, error} only: " << out->answer.dump();
  EXPECT_EQ(out->answer["ok"], false);
  EXPECT_NE(testing::ErrorOf(*out).find(c.errorContains), std::string::npos)
      << "line [" << c.line << "] answered: " << testing::ErrorOf(*out);
  EXPECT_EQ(runner_.engine().time().frame, frameBefore) << "a refused command runs no frame: " << c.line;
  EXPECT_EQ(DataCentre::Coins, coinsBefore);
  // Matters most for the "quit now" row: a quit with a stray argument is refused and must not end
  // the run.
  EXPECT_FALSE(driver_.runEnded());
}

// Many rows sit just past a limit: 2147483648 is one above the largest 32-bit int, 1e39 exceeds
// the largest float (about 3.4e38), and index 110 is one past the end of an array of 110. The
// limit for LEVEL depends on ENV, so 30 is too high for environment 2 but within the 0 to 109 of
// environment 1. "nan" needs its own row because it compares false with both ends of a range. "ad
// finish 0" complains about the count and not about the missing advertisement, so arguments are
// checked before the game's state.
INSTANTIATE_TEST_SUITE_P(
    Commands, MalformedCommandTest,
    ::testing::Values(
        // unknown, and the list of what is known
        BadCommand{"nosuch", "unknown command 'nosuch'"},
        BadCommand{"Frames 1", "unknown command 'Frames'"},
        BadCommand{"nosuch", "commands: frames, wait"},
        // the line itself
        BadCommand{"set LastDateAd1 \"open", "malformed line: unterminated quote"},
        // argument counts
        BadCommand{"frames", "frames: missing argument"},
        BadCommand{"frames", "usage: frames N"},
        BadCommand{"frames 1 2", "frames: too many arguments"},
        BadCommand{"scene now", "scene: too many arguments"},
        BadCommand{"quit now", "quit: too many arguments"},
        BadCommand{"wait-scene", "wait-scene: missing argument"},
        BadCommand{"wait-scene Splash 1 2", "wait-scene: too many arguments"},
        BadCommand{"pointer down 5", "pointer: missing argument"},
        BadCommand{"set Coins", "set: missing argument"},
        BadCommand{"state Coins Score", "state: too many arguments"},
        BadCommand{"play 1", "play: missing argument"},
        // numbers
        BadCommand{"frames ten", "frames: N must be a whole number from 0 to 10000000, got 'ten'"},
        BadCommand{"frames -1", "N must be a whole number"},
        BadCommand{"frames 1.5", "N must be a whole number"},
        BadCommand{"frames 99999999999999999999", "N must be a whole number"},
        BadCommand{"wait soon", "wait: S must be a number"},
        BadCommand{"wait -1", "wait: S must be a number from 0"},
        BadCommand{"wait nan", "S must be a number"},
        BadCommand{"wait-scene Splash soon", "wait-scene: TIMEOUT must be a number"},
        BadCommand{"wait-screen MainMenuController -3", "wait-screen: TIMEOUT must be a number"},
        BadCommand{"pointer down 2000 5", "pointer: X must be a number from 0 to 1920"},
        BadCommand{"pointer up 5 -1", "pointer: Y must be a number from 0 to 1080"},
        BadCommand{"play 0 1", "play: ENV must be a whole number from 1 to 3"},
        BadCommand{"play 1 110", "play: LEVEL must be a whole number from 0 to 109"},
        BadCommand{"play 2 30", "play: LEVEL must be a whole number from 0 to 29"},
        BadCommand{"play 1 0 10", "play: CAR must be a whole number from 0 to 9"},
        // words
        BadCommand{"wait-scene Nowhere", "wait-scene: no scene named 'Nowhere'"},
        BadCommand{"key NoSuchKey", "key: unknown key 'NoSuchKey'"},
        BadCommand{"key-down", "key-down: missing argument"},
        BadCommand{"pointer tap 1 1", "pointer: the action must be down|move|up, got 'tap'"},
        BadCommand{"event Nope", "event: unknown event 'Nope'"},
        // fields and their types
        BadCommand{"state NoField", "state: no DataCentre field named 'NoField'"},
        BadCommand{"state coins", "no DataCentre field named 'coins'"},
        BadCommand{"set Coins abc", "set: 'Coins' holds int values; VALUE must be a whole number"},
        BadCommand{"set Coins 1.5", "VALUE must be a whole number"},
        BadCommand{"set Coins 2147483648", "VALUE must be a whole number from -2147483648 to 2147483647"},
        BadCommand{"set isMusic 1", "'isMusic' holds bool values; VALUE must be true or false"},
        BadCommand{"set MUSIC loud", "'MUSIC' holds float values; VALUE must be a finite number"},
        BadCommand{"set MUSIC 1e39", "VALUE must be a finite number"},
        BadCommand{"set LevelsMode_01 1", "'LevelsMode_01' is an array"},
        BadCommand{"set LevelsMode_01[110] 1", "index 110 is out of range for 'LevelsMode_01' (size 110)"},
        BadCommand{"state LevelsStar_02[51]", "out of range"},
        BadCommand{"set Coins[0] 1", "'Coins' is not an array"},
        BadCommand{"set LevelsMode_01[x] 1", "bad index"},
        BadCommand{"set LevelsMode_01[-1] 1", "bad index"},
        BadCommand{"set LevelsMode_01[1 1", "bad field"},
        BadCommand{"set LevelsMode_01[] 1", "bad index"},
        // not here
        BadCommand{"screenshot shot.png", "screenshot: needs a window"},
        BadCommand{"ad finish", "ad: no advertisement is on screen"},
        BadCommand{"ad skip", "ad: no advertisement is on screen"},
        BadCommand{"ad watch", "ad: the action must be finish|skip, got 'watch'"},
        BadCommand{"ad finish 0", "ad: the number of reports must be a whole number from 1 to 100"},
        BadCommand{"ad skip 2", "ad: skip takes no count"},
        BadCommand{"ads first=maybe", "ads: bad fill in 'first=maybe' (ready or never)"},
        BadCommand{"ads third=ready", "ads: bad setting 'third=ready'"},
        BadCommand{"ads first=ready first=never", "ads: 'first' is given twice"}));

}  // namespace
}  // namespace skyramp
