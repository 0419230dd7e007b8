#pragma once
// The arithmetic of a finished level, kept apart from the screen so each rule
// can be checked on its own: the star rating from the run's time, the coin and
// score reward of a level, where the level list scrolls to, which achievements
// a level reaches and when the store's review card is asked for.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace skyramp::level_rewards {

// The reward table covers level indices 0..109; both environments use it.
inline constexpr int32_t kTableLevels = 110;

// 3 stars under 60 s, 2 under 140 s, 1 otherwise (also for a time that is not
// a number).
int32_t RateRun(float seconds);

struct LevelParameters {
  int32_t coinBase;     // K
  int32_t scoreFactor;  // S
  float coinFactor;     // F
};
// K, S and F of a level index; indices outside the table are clamped into it.
LevelParameters ParametersFor(int32_t level);

struct Reward {
  int32_t coins = 0;
  int32_t score = 0;
};
// coins = trunc(float(stars * K / 8) * F), score = stars * S / 5. Stars are
// held within 1..3.
Reward RewardFor(int32_t stars, int32_t level);

// The environment-1 level-list position for the level just unlocked (0-based
// index N); nothing for indices outside 1..110.
std::optional<float> ContainerPositionFor(int32_t unlockedIndex);

// The achievement slots an environment-1 completion of this level reports.
std::vector<int> AchievementsFor(int32_t level);

// Level 1 and every multiple of 3 ask for a review.
bool AsksForReview(int32_t level);

// Keeps the best run of a level: stores `stars` only when it beats the stored
// value and returns by how much it did (0 when it did not). An index outside
// the array changes nothing.
int32_t RecordBestStars(std::span<int32_t> levelStars, int32_t level, int32_t stars);

}  // namespace skyramp::level_rewards
