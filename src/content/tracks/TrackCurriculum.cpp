/*
 * Decides what a level contains: how hard it is, which feature it is built around, which others
 * join it and how long it should take. Difficulty turns environment and level into one number, and
 * feature unlocking, slot count and target time are all derived from it. FocusOf picks the main
 * feature from tables built once, and FeaturesOf places it and fills the remaining slots from the
 * unlocked pool. Random choices use generators seeded by environment and level, with a different
 * last seed argument for focus and for slots.
 */
#include "content/tracks/TrackCurriculum.hpp"

#include <algorithm>
#include <array>

#include "content/tracks/TrackRandom.hpp"
#include "platform/core/Log.hpp"

namespace skyramp::track {

namespace {

struct Lesson {
  Feature feature;
  int level;  // environment-1 level that teaches it
};

// In teaching order. Straights and curves are there from the first level.
constexpr std::array<Lesson, 15> kLessons{{
    {Feature::Straight, 0},
    {Feature::Curve, 0},
    {Feature::NitroStraight, 0},
    {Feature::Hill, 1},
    {Feature::Jump, 2},
    {Feature::Chicane, 4},
    {Feature::Slalom, 6},
    {Feature::BankedTurn, 8},
    {Feature::Beam, 10},
    {Feature::Drop, 12},
    {Feature::Loop, 14},
    {Feature::Spinners, 17},
    {Feature::Rollers, 20},
    {Feature::NitroJump, 23},
    {Feature::Sliders, 26},
}};

// The two ranges overlap: environment 1 runs from 0 to 0.75, environment 2 from 0.32 to 1, so the
// second environment opens easier than the first one ends.
constexpr float kEnv1Top = 0.75f;
constexpr float kEnv2Start = 0.32f;

bool IsConnector(Feature f) { return f == Feature::Straight; }

// Features a level may be built around or string together.
std::vector<Feature> Pool(float difficulty) {
  // Results keep the order of the lesson table, and callers pick from them by random index, so
  // reordering the table changes the generated levels. Curve is unlocked from difficulty 0, which
  // keeps the pool from being empty.
  std::vector<Feature> out;
  for (const Lesson& l : kLessons) {
    if (IsConnector(l.feature) || !Unlocked(l.feature, difficulty)) continue;
    // The nitro sprint is a lesson for the first levels, not a stunt.
    if (l.feature == Feature::NitroStraight && difficulty > 0.12f) continue;
    out.push_back(l.feature);
  }
  return out;
}

// Levels must be filled in ascending order, because the choice for one level looks back at the two
// before it.
std::vector<Feature> FocusTable(int environment) {
  const int count = LevelCountOf(environment);
  std::vector<Feature> focus(static_cast<std::size_t>(count), Feature::Curve);
  for (int i = 0; i < count; ++i) {
    const float d = Difficulty(environment, i);
    Feature chosen = Feature::Curve;
    bool taught = false;
    if (environment == 1) {
      // A new feature is the focus of the level that introduces it.
      for (const Lesson& l : kLessons)
        if (l.level == i && !IsConnector(l.feature) && l.feature != Feature::Curve) {
          // Three lessons share level 0; with straight and curve ruled out, the nitro sprint
          // becomes its focus.
          chosen = l.feature;
          taught = true;
        }
    }
    if (!taught) {
      std::vector<Feature> candidates = Pool(d);
      // Keeps a focus from returning within two levels. Level 3 of environment 1, for example,
      // cannot repeat the hill and jump taught at levels 1 and 2. If this removes every candidate,
      // the focus stays a curve.
      const auto recent = [&](Feature f) {
        for (int back = 1; back <= 2 && i - back >= 0; ++back)
          if (focus[static_cast<std::size_t>(i - back)] == f) return true;
        return false;
      };
      std::erase_if(candidates, recent);
      TrackRandom rng(TrackRandom::LevelSeed(environment, i, 1));
      if (!candidates.empty()) chosen = candidates[static_cast<std::size_t>(rng.Below(static_cast<int>(candidates.size())))];
    }
    focus[static_cast<std::size_t>(i)] = chosen;
  }
  return focus;
}

}  // namespace

std::string_view FeatureName(Feature f) {
  switch (f) {
    case Feature::Straight: return "straight";
    case Feature::Curve: return "curve";
    case Feature::NitroStraight: return "nitro sprint";
    case Feature::Hill: return "hill";
    case Feature::Jump: return "jump";
    case Feature::Chicane: return "chicane";
    case Feature::Slalom: return "slalom";
    case Feature::BankedTurn: return "banked turn";
    case Feature::Beam: return "beam";
    case Feature::Drop: return "drop";
    case Feature::Loop: return "loop";
    case Feature::Spinners: return "spinners";
    case Feature::Rollers: return "rollers";
    case Feature::NitroJump: return "nitro jump";
    case Feature::Sliders: return "sliders";
    case Feature::kCount: break;
  }
  return "?";
}

int LevelCountOf(int environment) {
  if (environment == 1) return kLevelsEnvironment1;
  if (environment == 2) return kLevelsEnvironment2;
  return 0;
}

int ClampEnvironment(int environment) {
  if (environment == 1 || environment == 2) return environment;
  log::Error("track environment {} does not exist; using environment 1", environment);
  return 1;
}

int ClampLevel(int environment, int level) {
  // The environment is clamped before counting, because an unknown one has zero levels and
  // std::clamp requires an upper bound no lower than its lower bound.
  const int count = LevelCountOf(ClampEnvironment(environment));
  if (level >= 0 && level < count) return level;
  const int clamped = std::clamp(level, 0, count - 1);
  log::Error("level index {} is outside 0..{} of environment {}; using {}", level, count - 1, environment, clamped);
  return clamped;
}

float Difficulty(int environment, int level) {
  environment = ClampEnvironment(environment);
  level = ClampLevel(environment, level);
  // The first level maps to 0 and the last to 1, which needs more than one level per environment.
  // Halfway through, environment 1 gives 0.375 and environment 2 gives 0.66.
  const float f = static_cast<float>(level) / static_cast<float>(LevelCountOf(environment) - 1);
  return environment == 1 ? kEnv1Top * f : kEnv2Start + (1.0f - kEnv2Start) * f;
}

int TeachingLevel(Feature f) {
  for (const Lesson& l : kLessons)
    if (l.feature == f) return l.level;
  return 0;
}

bool Unlocked(Feature f, float difficulty) {
  // Converts the teaching level to the environment 1 difficulty scale, so the same test works for
  // both environments. Difficulty divides before multiplying and this line multiplies first, so
  // the results may differ by rounding; the small tolerance keeps a feature unlocked on its own
  // teaching level.
  const float at = kEnv1Top * static_cast<float>(TeachingLevel(f)) / static_cast<float>(kLevelsEnvironment1 - 1);
  return difficulty + 1e-5f >= at;
}

bool UsesNitro(Feature f) { return f == Feature::NitroStraight || f == Feature::NitroJump; }

Feature FocusOf(int environment, int level) {
  environment = ClampEnvironment(environment);
  level = ClampLevel(environment, level);
  // Both tables are built on the first call that gets here and then reused, since each focus
  // depends on earlier ones.
  static const std::vector<Feature> env1 = FocusTable(1);
  static const std::vector<Feature> env2 = FocusTable(2);
  return (environment == 1 ? env1 : env2)[static_cast<std::size_t>(level)];
}

std::vector<FeatureSlot> FeaturesOf(int environment, int level) {
  environment = ClampEnvironment(environment);
  level = ClampLevel(environment, level);
  const float d = Difficulty(environment, level);
  const Feature focus = FocusOf(environment, level);
  TrackRandom rng(TrackRandom::LevelSeed(environment, level, 2));

  if (environment == 1 && level == 0) {
    // The first drive: gas and steering through two easy bends, then the
    // nitro button on a long sprint to the finish.
    return {{Feature::Curve, 0.0f}, {Feature::Curve, 0.0f}, {Feature::NitroStraight, 0.0f}};
  }

  const bool teaching = environment == 1 && TeachingLevel(focus) == level;
  // Gives 3 slots at difficulty 0, 4 at 0.32 and 0.75, and 5 at 1.
  const int count = 3 + static_cast<int>(2.2f * d + 0.3f);
  auto jitter = [&](float base) { return std::clamp(base + rng.Range(-0.08f, 0.08f), 0.0f, 1.0f); };

  std::vector<FeatureSlot> slots(static_cast<std::size_t>(count));
  const int focusAt = rng.Below(2);
  // The focus comes first in slot 0 or 1 and returns in slot 3 or later, so at least one other
  // feature separates the two. With three slots there is no return.
  const int againAt = count >= 4 ? 3 + rng.Below(count - 3) : -1;
  // A feature being taught appears at its easiest; its repeat, if any, is harder than the level's
  // base by about 0.15.
  slots[static_cast<std::size_t>(focusAt)] = {focus, teaching ? 0.0f : jitter(d)};
  if (againAt >= 0) slots[static_cast<std::size_t>(againAt)] = {focus, std::min(1.0f, jitter(d) + 0.15f)};

  const std::vector<Feature> pool = Pool(d);
  int nitroFeatures = UsesNitro(focus) ? (againAt >= 0 ? 2 : 1) : 0;
  for (int i = 0; i < count; ++i) {
    if (i == focusAt || i == againAt) continue;
    // Slots are filled left to right, so the previous one is already settled.
    const Feature before = i > 0 ? slots[static_cast<std::size_t>(i - 1)].feature : Feature::Straight;
    const Feature after = i + 1 < count ? slots[static_cast<std::size_t>(i + 1)].feature : Feature::Straight;
    std::vector<Feature> options;
    for (Feature f : pool) {
      if (f == before || f == after || f == focus) continue;
      if (UsesNitro(f) && nitroFeatures >= 1) continue;  // one gauge of nitro per level
      options.push_back(f);
    }
    Feature pick = options.empty() ? Feature::Curve : options[static_cast<std::size_t>(rng.Below(static_cast<int>(options.size())))];
    if (UsesNitro(pick)) ++nitroFeatures;
    slots[static_cast<std::size_t>(i)] = {pick, jitter(d)};
  }
  // Two nitro stunts would outlast the gauge: the second becomes a plain jump.
  if (nitroFeatures > 1) {
    bool seen = false;
    for (FeatureSlot& s : slots) {
      if (!UsesNitro(s.feature)) continue;
      // Only the feature changes; the slot keeps its difficulty.
      if (seen) s.feature = s.feature == Feature::NitroJump ? Feature::Jump : Feature::Curve;
      seen = true;
    }
  }
  return slots;
}

float TargetSeconds(int environment, int level) {
  const float d = Difficulty(environment, level);
  // Rises from 32 s to 46 s at difficulty 0.75 and stays there, so the harder levels of
  // environment 2 get no extra time. Its first level, at 0.32, gets about 38 s.
  return std::min(46.0f, 32.0f + 14.0f * d / kEnv1Top);
}

}  // namespace skyramp::track
