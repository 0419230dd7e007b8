// One process plays 30 levels in a row through the automation driver, with
// a load of the main menu between levels. Each return to the menu must find
// the same number of live objects as the first did (a load that leaves
// objects behind grows it), and resident memory may grow by less than 10 MB
// over the 29 levels after the first (caches fill during the first).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "support/GameProcess.hpp"

namespace skyramp::testing {
namespace {

using namespace std::chrono_literals;

// Under the address sanitizer the run is the ten-level autopilot run of the
// sanitizer suite: leaks are the leak checker's to find there, and freed
// memory sits in the sanitizer's quarantine, so resident memory says nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevels = 10;
constexpr bool kMemoryMeaningful = false;
#else
constexpr int kLevels = 30;
constexpr bool kMemoryMeaningful = true;
#endif

TEST(Soak, LevelsInARowInOneProcessKeepObjectsAndMemoryFlat) {
  constexpr int64_t kGrowthLimitKiB = 10 * 1024;
  ScratchDir scratch;
  // Keep going: a click the interstitial covers is refused and tried again.
  GameProcess game(GameProcessOptions(scratch / "data", scratch / "game.log").WithArgs({"--keep-going"}));
  ASSERT_EQ(game.Command("wait-scene MainMenu 60")["ok"], true);

  int64_t firstObjects = -1, firstRss = 0, lastRss = 0, peakRss = 0;
  std::string objectsPerLevel;
  for (int level = 0; level < kLevels; ++level) {
    const std::string what = "level " + std::to_string(level + 1);
    auto step = [&](const std::string& cmd) {
      auto answer = game.Command(cmd, 300s);
      EXPECT_EQ(answer["ok"], true) << what << ", " << cmd << ": " << answer.dump();
      return answer["ok"] == true;
    };
    ASSERT_TRUE(step("play 1 " + std::to_string(level) + " 0"));
    ASSERT_TRUE(step("frames 1"));
    ASSERT_TRUE(step("autopilot on"));
    ASSERT_TRUE(step("wait-screen LevelCompleteController 170"));
    // The level-complete screen asks for an interstitial: watch it to the
    // end when it covers the Next button, as a player would.
    for (int tries = 0;; ++tries) {
      auto next = game.Command("click NextButton");
      if (next["ok"] == true) break;
      ASSERT_LT(tries, 5) << what << ": " << next.dump();
      if (next.dump().find("AdScreen") != std::string::npos) {
        ASSERT_TRUE(step("ad finish"));
      }
      ASSERT_TRUE(step("frames 10"));
    }
    ASSERT_TRUE(step("wait-scene MainMenu 60"));
    ASSERT_TRUE(step("frames 30"));
    auto memory = game.Command("memory");
    ASSERT_EQ(memory["ok"], true) << memory.dump();
    const int64_t objects = memory["objects"].get<int64_t>();
    lastRss = memory["rssKiB"].get<int64_t>();
    peakRss = std::max(peakRss, lastRss);
    objectsPerLevel += (objectsPerLevel.empty() ? "" : " ") + std::to_string(objects);
    if (level == 0) {
      firstObjects = objects;
      firstRss = lastRss;
      continue;
    }
    EXPECT_EQ(objects, firstObjects) << what << ": live objects after the load back to the menu";
  }
  game.Send("quit");
  game.CloseInput();
  game.DrainLines();
  const int status = game.Wait();
  // 1 counts the clicks the interstitial refused under --keep-going; a crash
  // is a signal, and a leak found at exit another status.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "status " << status;

  EXPECT_GT(firstRss, 0) << "resident memory could not be read";
  if (kMemoryMeaningful) {
    EXPECT_LT(lastRss - firstRss, kGrowthLimitKiB)
      << "resident memory grew from " << firstRss << " KiB after level 1 to " << lastRss << " KiB after level " << kLevels;
  }
  RecordProperty("rss_after_first_kib", static_cast<int>(firstRss));
  RecordProperty("rss_after_last_kib", static_cast<int>(lastRss));
  std::printf("soak: %d levels; objects in the menu after each: %s; resident memory %lld KiB after level 1, "
              "%lld KiB after level %d (growth %lld KiB), peak seen %lld KiB\n",
              kLevels, objectsPerLevel.c_str(), static_cast<long long>(firstRss), static_cast<long long>(lastRss),
              kLevels, static_cast<long long>(lastRss - firstRss), static_cast<long long>(peakRss));
}

}  // namespace
}  // namespace skyramp::testing
