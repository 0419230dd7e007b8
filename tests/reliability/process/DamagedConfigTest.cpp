// A damaged assets/config/game.json (found under the working folder, where
// the game looks first) never stops the game: it starts, reaches the main
// menu, and the log says what was wrong and that the built-in values stand.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/GameProcess.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;

struct DamagedConfig {
  const char* name;
  std::string text;
  const char* warning;
};

TEST(DamagedConfig, TheGameStartsWithTheBuiltInValuesAndSaysWhy) {
  const DamagedConfig cases[] = {
      {"empty", "", "not valid JSON"},
      {"cut short", R"({"releaseDate": {"day": 4, "mon)", "not valid JSON"},
      {"binary", std::string("\x00\xff\xfe{\x01", 5), "not valid JSON"},
      {"a list", "[1, 2, 3]", "does not hold a JSON object"},
      {"wrong types", R"({"releaseDate": {"day": "five"}, "links": {"gamePage": 42}, "analytics": [1]})", "releaseDate"},
      {"a script link", R"J({"links": {"gamePage": "javascript:alert(1)"}})J", "gamePage"},
      {"not a date", R"({"releaseDate": {"day": 30, "month": 2, "year": 2030}})", "not a calendar date"},
  };
  for (const DamagedConfig& c : cases) {
    ScratchDir scratch;
    fs::create_directories(scratch / "work/assets/config");
    WriteWholeFile(scratch / "work/assets/config/game.json", c.text);
    GameProcessOptions o(scratch / "data", scratch / "game.log");
    o.workDir = scratch / "work";
    GameProcess game(o);
    EXPECT_EQ(game.Command("wait-scene MainMenu")["ok"], true) << c.name;
    game.Send("quit");
    game.CloseInput();
    game.DrainLines();
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": status " << status;
    const std::string log = ReadWholeFile(scratch / "game.log");
    EXPECT_NE(log.find(c.warning), std::string::npos) << c.name << ": the log said\n" << log;
  }
}

}  // namespace
}  // namespace skyramp::testing
