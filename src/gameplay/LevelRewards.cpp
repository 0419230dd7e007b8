/*
 * Computes ratings, rewards and unlock data from plain numbers and constant tables. Apart from
 * RecordBestStars, which writes into the caller's array, the functions change no outside state.
 * Level arguments are indices from 0.
 */
#include "gameplay/LevelRewards.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace skyramp::level_rewards {

namespace {

// F by level index for 0..29; 30..59 pay 0.3 and 60..109 pay 0.25.
constexpr std::array<float, 30> kEarlyFactors{1.6f,  1.6f,  1.4f,  1.1f,  1.0f,  0.9f,  0.8f,  0.8f,  0.8f,  0.75f,
                                              0.7f,  0.68f, 0.67f, 0.66f, 0.65f, 0.5f,  0.48f, 0.47f, 0.45f, 0.42f,
                                              0.4f,  0.39f, 0.38f, 0.37f, 0.36f, 0.35f, 0.34f, 0.32f, 0.31f, 0.3f};

struct ScrollBand {
  int32_t first, last;
  float position;
};
// Both ends of a band are inclusive, and the bands join without gaps from 1 to 110; keep that when
// editing, as the first match wins.
constexpr std::array<ScrollBand, 8> kScrollBands{{{1, 14, -1942.0f},
                                                  {15, 29, -1371.0f},
                                                  {30, 44, -753.0f},
                                                  {45, 59, -169.0f},
                                                  {60, 74, 386.0f},
                                                  {75, 89, 981.0f},
                                                  {90, 104, 1602.0f},
                                                  {105, 110, 1803.0f}}};

struct AchievementStep {
  int32_t fromLevel;
  int slot;
};
constexpr std::array<AchievementStep, 5> kAchievementSteps{{{1, 1}, {9, 2}, {24, 3}, {59, 4}, {99, 5}}};

}  // namespace

int32_t RateRun(float seconds) {
  // The limits are exclusive: exactly 60 seconds rates 2 stars and exactly 140 rates 1.
  if (seconds < 60.0f) return 3;
  if (seconds < 140.0f) return 2;
  return 1;
}

LevelParameters ParametersFor(int32_t level) {
  int32_t L = std::clamp(level, 0, kTableLevels - 1);
  // The last ten levels repeat the ten before them.
  if (L >= 100) L -= 10;
  LevelParameters p{1000 * (L + 1), 100 * (L + 1), 0.25f};
  if (L < 30) {
    p.coinFactor = kEarlyFactors[static_cast<std::size_t>(L)];
  } else if (L < 60) {
    p.coinFactor = 0.3f;
  }
  // These entries depart from the linear rule: index 0 would have 1000, index 71 would have 72000
  // and 7200, and index 73 would have 74000. Index 73 keeps its regular score factor of 7400.
  if (L == 0) p.coinBase = 2000;
  if (L == 71) {
    p.coinBase = 62000;
    p.scoreFactor = 6200;
  }
  if (L == 73) p.coinBase = 64000;
  return p;
}

Reward RewardFor(int32_t stars, int32_t level) {
  const int32_t s = std::clamp(stars, 1, 3);
  const LevelParameters p = ParametersFor(level);
  // Multiplied before the integer division to lose less. Three stars on index 0 give 3 * 2000 / 8
  // = 750, times 1.6 is 1200 coins, and the score is 3 * 100 / 5 = 60. The largest product is
  // 300000, far from overflow.
  const int32_t base = s * p.coinBase / 8;
  Reward r;
  r.coins = static_cast<int32_t>(std::trunc(static_cast<float>(base) * p.coinFactor));
  r.score = s * p.scoreFactor / 5;
  return r;
}

std::optional<float> ContainerPositionFor(int32_t unlockedIndex) {
  for (const ScrollBand& b : kScrollBands)
    if (unlockedIndex >= b.first && unlockedIndex <= b.last) return b.position;
  return std::nullopt;
}

std::vector<int> AchievementsFor(int32_t level) {
  std::vector<int> slots;
  // Collects every step reached, so index 59 gives slots 1 to 4 and index 0 gives none.
  for (const AchievementStep& s : kAchievementSteps)
    if (level >= s.fromLevel) slots.push_back(s.slot);
  return slots;
}

// Works on the index, so the very first level, index 0, asks as well.
bool AsksForReview(int32_t level) { return level == 1 || level % 3 == 0; }

int32_t RecordBestStars(std::span<int32_t> levelStars, int32_t level, int32_t stars) {
  if (level < 0 || static_cast<std::size_t>(level) >= levelStars.size()) return 0;
  int32_t& stored = levelStars[static_cast<std::size_t>(level)];
  if (stars <= stored) return 0;
  // A negative stored value counts as 0 stars: going from -1 to 2 returns 2, not 3.
  const int32_t gain = stars - std::max(stored, 0);
  stored = stars;
  return gain;
}

}  // namespace skyramp::level_rewards
