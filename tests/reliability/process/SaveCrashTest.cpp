// Saves survive crashes. The game saves in a loop (settings toggles,
// purchases, level completions, upgrades) and is killed with SIGKILL at
// random moments, or stopped by the crash seam after each step of the save
// sequence. After every kill the save must load whole and hold exactly the
// state before the interrupted save or the state after it, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/device/Files.hpp"
#include "platform_device/TempDataDir.hpp"
#include "support/GameProcess.hpp"
#include "support/SaveCheck.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The tables the loop's saves can leave, from a known save onward.
class ExpectedSaves {
 public:
  explicit ExpectedSaves(PreferenceTable baseline) : base_(std::move(baseline)) {}
  PreferenceTable At(int64_t k) const {
    PreferenceTable t = base_;
    for (int64_t s = baseK_ + 1; s <= k; ++s) ApplyStep(t, s);
    return t;
  }
  void Advance(int64_t k) {
    base_ = At(k);
    baseK_ = k;
  }
  int64_t known() const { return baseK_; }

 private:
  PreferenceTable base_;
  int64_t baseK_ = 0;
};

// A first save made by the game itself, to start the loop from.
PreferenceTable Baseline(const fs::path& dataDir) {
  GameProcess game(GameProcessOptions(dataDir, dataDir.parent_path() / "baseline.log"));
  EXPECT_EQ(game.Command("wait-scene MainMenu")["ok"], true);
  EXPECT_EQ(game.Command("save")["ok"], true);
  game.Send("quit");
  game.CloseInput();
  game.DrainLines();
  const int status = game.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  SaveReadout save = ReadWholeSave(dataDir / "a.bin");
  EXPECT_TRUE(save.table) << save.problem;
  return save.table.value_or(PreferenceTable{});
}

struct RunOutcome {
  int saves = 0;  // save answers the game gave before it stopped
  int status = 0;
};

// Counts the acknowledged saves among the answers; any refused command is a
// fault of the test's own script.
void CountAnswers(const std::vector<std::string>& lines, RunOutcome& out) {
  for (const std::string& line : lines) {
    auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << line;
    ASSERT_EQ(json["ok"], true) << line;
    if (json.contains("file")) ++out.saves;
  }
}

// The file must be one of the two states around the interrupted save.
// Returns the step it holds.
int64_t CheckBeforeOrAfter(const fs::path& save, ExpectedSaves& expected, int64_t done, const std::string& what) {
  SaveReadout r = ReadWholeSave(save);
  if (!r.table) {
    ADD_FAILURE() << what << ": " << r.problem;
    return -1;
  }
  const PreferenceTable before = expected.At(done);
  if (*r.table == before) return done;
  const PreferenceTable after = expected.At(done + 1);
  if (*r.table == after) return done + 1;
  ADD_FAILURE() << what << ": the save is neither the state of step " << done << " nor of step " << done + 1
                << "\nagainst step " << done << ":\n"
                << TableDifference(before, *r.table) << "against step " << done + 1 << ":\n"
                << TableDifference(after, *r.table);
  return -1;
}

// Steps sent per run: more than the game saves between its first answer and
// the kill, and small enough for the pipe to take at once.
constexpr int64_t kStepsPerRun = 80;

class SaveKillTest : public ::testing::TestWithParam<int> {};

TEST_P(SaveKillTest, EveryKillLeavesAWholeSaveFromJustBeforeOrJustAfter) {
  constexpr int kKills = 55;  // four shards: 220 kills
  const char* seedText = std::getenv("SKYRAMP_KILL_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  std::mt19937 rng(seed + static_cast<unsigned>(GetParam()));
  SCOPED_TRACE("SKYRAMP_KILL_SEED=" + std::to_string(seed));

  ScratchDir scratch;
  const fs::path data = scratch / "data";
  ExpectedSaves expected(Baseline(data));
  ASSERT_FALSE(HasFailure());

  int midSave = 0, atStart = 0, afterRename = 0, duringWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const int64_t known = expected.known();
    const std::string what = "kill " + std::to_string(kill) + " after step " + std::to_string(known);
    GameProcess game(GameProcessOptions(data, scratch / "game.log"));
    RunOutcome out;
    std::vector<std::string> answers;
    const bool inStartUp = std::uniform_int_distribution<int>(0, 99)(rng) < 15;
    if (inStartUp) {
      // Anywhere in start-up: loading the save, building the scenes.
      ++atStart;
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 250000)(rng)));
      game.Kill(SIGKILL);
    } else {
      auto menu = game.Command("wait-scene MainMenu");
      ASSERT_EQ(menu["ok"], true) << what << ": " << menu.dump();
      // The game loaded the save the last kill left.
      auto stars = game.Command("state Stars");
      ASSERT_EQ(stars["value"], std::get<int32_t>(expected.At(known).at("Stars"))) << what;
      ASSERT_TRUE(game.SendAll(LoopCommands(known + 1, known + kStepsPerRun)));
      // Wait for the first save to finish, then kill at a random moment of
      // the loop (most of its time is spent inside saves).
      while (auto line = game.ReadLine(30s)) {
        answers.push_back(*line);
        if (line->find("\"file\"") != std::string::npos) break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(rng)));
      game.Kill(SIGKILL);
      ++midSave;
    }
    for (auto& line : game.DrainLines()) answers.push_back(std::move(line));
    out.status = game.Wait();
    CountAnswers(answers, out);
    ASSERT_FALSE(HasFailure()) << what;
    ASSERT_TRUE(WIFSIGNALED(out.status) && WTERMSIG(out.status) == SIGKILL)
        << what << ": the game stopped on its own, status " << out.status;
    ASSERT_LT(out.saves, kStepsPerRun) << what << ": the loop ran out before the kill; send more steps";

    // A temporary file left behind by a run that got past start-up (which
    // removes the ones of earlier runs): the kill came before its rename.
    if (!inStartUp && !FilesStartingWith(data, "a.bin.tmp-").empty()) ++duringWrite;
    const int64_t done = known + out.saves;
    const int64_t holds = CheckBeforeOrAfter(data / "a.bin", expected, done, what);
    ASSERT_GE(holds, 0);
    if (holds > done) ++afterRename;
    expected.Advance(holds);
  }

  // A last clean start: the game reads the final state, and the dead
  // writers' temporary files are gone; nothing was ever taken for damage.
  GameProcess game(GameProcessOptions(data, scratch / "game.log"));
  ASSERT_EQ(game.Command("wait-scene MainMenu")["ok"], true);
  EXPECT_EQ(game.Command("state Stars")["value"], std::get<int32_t>(expected.At(expected.known()).at("Stars")));
  EXPECT_TRUE(FilesStartingWith(data, "a.bin.tmp-").empty());
  EXPECT_TRUE(FilesStartingWith(data, "a.bin.corrupt-").empty());
  RecordProperty("kills", kKills);
  RecordProperty("saves", static_cast<int>(expected.known()));
  std::printf("shard %d: %d kills (%d in start-up, %d in the save loop: %d while a temporary file was written, "
              "%d after a rename and before its answer), %lld saves completed\n",
              GetParam(), kKills, atStart, midSave, duringWrite, afterRename, static_cast<long long>(expected.known()));
}

INSTANTIATE_TEST_SUITE_P(Shards, SaveKillTest, ::testing::Range(0, 4));

// The crash seam stops the writer right after step N of the save sequence
// (1 temporary file created, 2 written, 3 synced, 4 renamed over the save,
// 5 folder synced). Before the rename the old save stands; from it on, the
// new one.
TEST(SaveCrashPoints, EveryStepOfTheSaveSequenceLeavesTheOldOrTheNewSave) {
  constexpr int kSteps = 5;
  constexpr int kRounds = 3;
  ScratchDir scratch;
  const fs::path data = scratch / "data";
  ExpectedSaves expected(Baseline(data));
  ASSERT_FALSE(HasFailure());

  for (int round = 0; round < kRounds; ++round) {
    for (int step = 1; step <= kSteps; ++step) {
      const int64_t known = expected.known();
      const std::string what = "crash after step " + std::to_string(step) + ", round " + std::to_string(round);
      GameProcess game(
          GameProcessOptions(data, scratch / "game.log").WithEnv("SKYRAMP_CRASH_AT_SAVE_STEP", std::to_string(step)));
      ASSERT_EQ(game.Command("wait-scene MainMenu")["ok"], true) << what << ": the game wrote a file in start-up";
      ASSERT_TRUE(game.SendAll(LoopCommands(known + 1, known + 3)));
      RunOutcome out;
      CountAnswers(game.DrainLines(), out);
      out.status = game.Wait();
      ASSERT_TRUE(WIFEXITED(out.status) && WEXITSTATUS(out.status) == files::kCrashSeamExitCode)
          << what << ": status " << out.status;
      EXPECT_EQ(out.saves, 0) << what << ": the first save must be the one that stops";

      const int64_t holds = CheckBeforeOrAfter(data / "a.bin", expected, known, what);
      ASSERT_GE(holds, 0);
      EXPECT_EQ(holds, step < 4 ? known : known + 1) << what;
      expected.Advance(holds);
    }
  }
  GameProcess game(GameProcessOptions(data, scratch / "game.log"));
  ASSERT_EQ(game.Command("wait-scene MainMenu")["ok"], true);
  EXPECT_TRUE(FilesStartingWith(data, "a.bin.tmp-").empty()) << "the next start removes what a dead writer left";
}

}  // namespace
}  // namespace skyramp::testing
