#pragma once
// Which level asks for what: a difficulty per level, the level at which each
// feature is first taught, the feature each level is built around and the
// run of features a level strings together.
//
// Difficulty runs 0..0.75 over environment 1 and 0.32..1 over environment 2,
// so level i of environment 2 is always harder than level i of environment 1.
#include <vector>

#include "content/tracks/TrackPlan.hpp"

namespace skyramp::track {

inline constexpr int kLevelsEnvironment1 = 110;
inline constexpr int kLevelsEnvironment2 = 30;

// 110 for environment 1, 30 for environment 2, 0 for anything else.
int LevelCountOf(int environment);
// Both clamp out-of-range input into the valid range.
int ClampEnvironment(int environment);
int ClampLevel(int environment, int level);

float Difficulty(int environment, int level);
// The environment-1 level at which a feature first appears (and is the focus).
int TeachingLevel(Feature f);
bool Unlocked(Feature f, float difficulty);
bool UsesNitro(Feature f);

// The feature a level is built around. Neighbouring levels never share it.
Feature FocusOf(int environment, int level);

// One feature of a level with how hard it is played (0 gentle .. 1 brutal).
struct FeatureSlot {
  Feature feature = Feature::Straight;
  float intensity = 0.0f;
};
// The features of a level in driving order; the focus is among the first two.
std::vector<FeatureSlot> FeaturesOf(int environment, int level);

// The good-run time the planner stretches a level towards, in seconds.
float TargetSeconds(int environment, int level);

}  // namespace skyramp::track
