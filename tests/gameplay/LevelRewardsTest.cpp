// The arithmetic of a finished level: rating, reward table, list scroll
// position, achievements, review rule and the best-stars record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "gameplay/LevelRewards.hpp"

namespace skyramp {
namespace {

namespace lr = level_rewards;

// Tests the pure arithmetic of a finished level, with no scene or save file. A run's seconds give
// 1 to 3 stars, and stars and level index give coins and score; other functions map the level to a
// scroll position, achievement slots and the review question. RecordBestStars is the one that
// changes data, and it returns the gain in stars. Most cases sit on both sides of a limit, such as
// 59.9 and 60 seconds, because the limits themselves belong to the lower rating.
TEST(StarRating, ThresholdsAreUnderSixtyAndUnderOneHundredForty) {
  struct Case {
    float seconds;
    int stars;
  } const cases[] = {{0.0f, 3},    {59.9f, 3},   {60.0f, 2},  {100.0f, 2},         {139.9f, 2},
                     {140.0f, 1},  {1000.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  for (const Case& c : cases) EXPECT_EQ(lr::RateRun(c.seconds), c.stars) << "after " << c.seconds << " s";
}

TEST(LevelReward, PaysTheListedCoinsAndScoreForEveryStarCount) {
  struct Row {
    int level;
    std::array<lr::Reward, 3> byStars;  // 1, 2, 3 stars
  } const table[] = {
      {0, {{{400, 20}, {800, 40}, {1200, 60}}}},       {4, {{{625, 100}, {1250, 200}, {1875, 300}}}},
      {9, {{{937, 200}, {1875, 400}, {2812, 600}}}},   {12, {{{1088, 260}, {2177, 520}, {3266, 780}}}},
      {29, {{{1125, 600}, {2250, 1200}, {3375, 1800}}}}, {60, {{{1906, 1220}, {3812, 2440}, {5718, 3660}}}},
      {71, {{{1937, 1240}, {3875, 2480}, {5812, 3720}}}}, {73, {{{2000, 1480}, {4000, 2960}, {6000, 4440}}}},
      {99, {{{3125, 2000}, {6250, 4000}, {9375, 6000}}}}, {109, {{{3125, 2000}, {6250, 4000}, {9375, 6000}}}},
  };
  for (const Row& row : table)
    for (int s = 1; s <= 3; ++s) {
      // Fractions are cut only after the stars are counted in. For level 71, with its coin base of
      // 62000, the rows fit 62000 * stars / 32: one star gives 1937.5, paid as 1937, and three
      // give 5812.5, paid as 5812, not 3 * 1937 = 5811.
      const lr::Reward r = lr::RewardFor(s, row.level);
      EXPECT_EQ(r.coins, row.byStars[static_cast<std::size_t>(s - 1)].coins) << "level " << row.level << ", " << s << " stars";
      EXPECT_EQ(r.score, row.byStars[static_cast<std::size_t>(s - 1)].score) << "level " << row.level << ", " << s << " stars";
    }
}

TEST(LevelReward, SpecialLevelsAndTheRepeatedLastTen) {
  // Level 71 pays like level 61; 73 has its own coin base; 100..109 copy 90..99.
  EXPECT_EQ(lr::ParametersFor(71).coinBase, 62000);
  EXPECT_EQ(lr::ParametersFor(71).scoreFactor, 6200);
  EXPECT_EQ(lr::ParametersFor(73).coinBase, 64000);
  EXPECT_EQ(lr::ParametersFor(73).scoreFactor, 7400);
  for (int L = 100; L < 110; ++L) {
    EXPECT_EQ(lr::RewardFor(2, L).coins, lr::RewardFor(2, L - 10).coins) << L;
    EXPECT_EQ(lr::RewardFor(2, L).score, lr::RewardFor(2, L - 10).score) << L;
  }
}

TEST(LevelReward, OutOfRangeInputIsHeldInsideTheTable) {
  // Levels below 0 are held at 0 and levels past the end at 109, the last index, so a bad index
  // still pays a valid reward.
  EXPECT_EQ(lr::RewardFor(3, -5).coins, lr::RewardFor(3, 0).coins);
  EXPECT_EQ(lr::RewardFor(3, 5000).coins, lr::RewardFor(3, 109).coins);
  EXPECT_EQ(lr::RewardFor(0, 4).coins, 625);   // fewer than one star pays one
  EXPECT_EQ(lr::RewardFor(9, 4).coins, 1875);  // more than three pays three
}

TEST(LevelListScroll, PositionByTheUnlockedLevel) {
  struct Case {
    // The count is the finished level's index plus one. Bands change at 15, 30, 45, 60, 75, 90 and
    // 105, so the first holds 14 values and the last only 6. No value means the list keeps its
    // scroll position, as for 0, -1 and 111.
    int unlocked;
    std::optional<float> position;
  } const cases[] = {{0, std::nullopt}, {1, -1942.0f}, {14, -1942.0f}, {15, -1371.0f}, {29, -1371.0f},
                     {30, -753.0f},     {44, -753.0f},  {45, -169.0f},  {59, -169.0f},  {60, 386.0f},
                     {74, 386.0f},      {75, 981.0f},   {89, 981.0f},   {90, 1602.0f},  {104, 1602.0f},
                     {105, 1803.0f},    {110, 1803.0f}, {111, std::nullopt}, {-1, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(lr::ContainerPositionFor(c.unlocked), c.position) << "N = " << c.unlocked;
}

TEST(LevelAchievements, SlotsReachedByTheLevelIndex) {
  struct Case {
    // Slots open at indexes 1, 9, 24, 59 and 99. The result holds all slots reached so far, so
    // finishing level 24 names slots 1 and 2 again along with 3.
    int level;
    std::vector<int> slots;
  } const cases[] = {{0, {}},           {1, {1}},          {8, {1}},           {9, {1, 2}},
                     {23, {1, 2}},      {24, {1, 2, 3}},   {58, {1, 2, 3}},    {59, {1, 2, 3, 4}},
                     {60, {1, 2, 3, 4}}, {98, {1, 2, 3, 4}}, {99, {1, 2, 3, 4, 5}}, {109, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) EXPECT_EQ(lr::AchievementsFor(c.level), c.slots) << "level " << c.level;
}

TEST(ReviewRequest, LevelOneAndEveryMultipleOfThree) {
  // Index 0 counts as a multiple of three, and 1 is the one exception to that rule.
  for (int level : {0, 1, 3, 6, 9, 108}) EXPECT_TRUE(lr::AsksForReview(level)) << level;
  for (int level : {2, 4, 5, 7, 109}) EXPECT_FALSE(lr::AsksForReview(level)) << level;
}

TEST(BestStars, AWorseRunNeverLowersTheRecordAndOnlyImprovementCounts) {
  // Zero stands for a level not yet completed, which is why the first run gains its whole star
  // count.
  std::array<int32_t, 3> stars{};
  struct Step {
    int stars;
    int gain;
    int stored;
  } const steps[] = {
      {2, 2, 2},  // first completion: the whole count
      {2, 0, 2},  // replay, same result
      {1, 0, 2},  // worse: kept
      {3, 1, 3},  // better: by the improvement
      {3, 0, 3},
  };
  // The steps build on each other, so their order matters. The gains add up to 2 + 0 + 0 + 1 + 0 =
  // 3, the stored best, which keeps a star total in step with the records.
  for (const Step& s : steps) {
    EXPECT_EQ(lr::RecordBestStars(stars, 1, s.stars), s.gain) << "a run of " << s.stars;
    EXPECT_EQ(stars[1], s.stored);
  }
  EXPECT_EQ(stars[0], 0);
  EXPECT_EQ(lr::RecordBestStars(stars, 3, 3), 0) << "an index past the array changes nothing";
  EXPECT_EQ(lr::RecordBestStars(stars, -1, 3), 0);
}

}  // namespace
}  // namespace skyramp
