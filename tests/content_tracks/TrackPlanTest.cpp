// The level tracks as data: the same level is always the same track, the
// curriculum climbs, environment 2 is harder, neighbours differ, runs fit
// the star times, and each route really leads from the spawn to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/tracks/RoutePace.hpp"
#include "content/tracks/TrackCurriculum.hpp"
#include "content/tracks/TrackPlanner.hpp"

namespace skyramp::track {
namespace {

// These tests examine TrackPlan data alone, with no engine or scene. Plans builds one shared list
// on first use, in the order AllLevels gives, and PlanOf finds a level in it by offset, so the two
// must agree that environment 1 comes first. The determinism and out-of-range tests call PlanTrack
// again and compare the result with the shared plan through SameRoute. The other tests only read
// the shared list, so one slow planning pass serves them all.
struct Level {
  int environment;
  int level;
};

std::vector<Level> AllLevels() {
  std::vector<Level> out;
  for (int env : {1, 2})
    for (int i = 0; i < LevelCountOf(env); ++i) out.push_back({env, i});
  return out;
}

// Every plan once; planning all 140 takes a moment.
const std::vector<TrackPlan>& Plans() {
  // The local static is filled on the first call and is const afterwards, so references returned
  // by PlanOf stay valid from one test to the next.
  static const std::vector<TrackPlan> plans = [] {
    std::vector<TrackPlan> p;
    for (const Level& l : AllLevels()) p.push_back(PlanTrack(l.environment, l.level));
    return p;
  }();
  return plans;
}

// Neither argument is checked. PlanOf(2, 0) skips the 110 levels of environment 1 and reads index
// 110, but PlanOf(1, 110) would silently give that same plan. Any environment other than 2 counts
// as 1.
const TrackPlan& PlanOf(int environment, int level) {
  return Plans()[static_cast<std::size_t>((environment == 2 ? kLevelsEnvironment1 : 0) + level)];
}

// Floats are compared exactly on purpose, since a repeated plan must match bit for bit in value
// and not merely come close. It also means that two routes with the same positions still differ if
// one speed or nitro flag does.
bool SameRoute(const std::vector<RoutePoint>& a, const std::vector<RoutePoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].position != b[i].position || a[i].speedKmh != b[i].speedKmh || a[i].nitro != b[i].nitro) return false;
  return true;
}

// Whether a point is inside the finish volume the builder puts on the plan's finish line.
bool InFinish(const TrackPlan& p, const glm::vec3& q) {
  // The volume's centre is 3 m above the finish line and its half height is 3 m, so it stands on
  // the road. A point 0.8 m above the line has a local y of 0.8 - 3 = -2.2 on level ground and is
  // inside.
  const glm::vec3 d = q - (p.finish.position + glm::vec3(0.0f, 3.0f, 0.0f));
  // Undoing the finish rotation lets the box be tested along its own axes, whichever way the road
  // is heading. After that x runs across the road and z along it.
  const glm::vec3 local = glm::inverse(p.finish.rotation()) * d;
  return std::fabs(local.x) <= (p.finishWidth + 2.0f) * 0.5f && std::fabs(local.y) <= 3.0f && std::fabs(local.z) <= 1.5f;
}

TEST(TrackPlan, TheSameLevelIsTheSameTrackEveryTime) {
  for (const Level& l : std::vector<Level>{{1, 0}, {1, 37}, {1, 109}, {2, 0}, {2, 29}}) {
    const TrackPlan a = PlanTrack(l.environment, l.level);
    const TrackPlan& b = PlanOf(l.environment, l.level);
    EXPECT_TRUE(SameRoute(a.route, b.route)) << "env " << l.environment << " level " << l.level;
    // The sizes are asserted before the loop because the same index is then used on both lists.
    ASSERT_EQ(a.roads.size(), b.roads.size());
    for (std::size_t i = 0; i < a.roads.size(); ++i) {
      ASSERT_EQ(a.roads[i].frames.size(), b.roads[i].frames.size());
      for (std::size_t k = 0; k < a.roads[i].frames.size(); ++k)
        EXPECT_EQ(a.roads[i].frames[k].position, b.roads[i].frames[k].position);
    }
    EXPECT_EQ(a.obstacles.size(), b.obstacles.size());
    EXPECT_EQ(a.hurdles.size(), b.hurdles.size());
    EXPECT_EQ(a.spawn.position, b.spawn.position);
    EXPECT_EQ(a.finish.position, b.finish.position);
  }
}

TEST(TrackPlan, EveryLevelHasATrackOfItsOwn) {
  // Each unordered pair is compared once, which for 140 plans makes 140 * 139 / 2 = 9730
  // comparisons. The assertion stops at the first match, so a repeated track does not flood the
  // output.
  for (std::size_t i = 0; i < Plans().size(); ++i)
    for (std::size_t j = i + 1; j < Plans().size(); ++j)
      ASSERT_FALSE(SameRoute(Plans()[i].route, Plans()[j].route))
          << "plans " << i << " and " << j << " have the same route";
}

TEST(TrackPlan, OutOfRangeInputFallsBackToARealLevel) {
  // An index below the range gives the first level and one above it gives the last; 30 is the
  // first index past the end of environment 2. An unknown environment falls back to environment 1
  // and keeps the level asked for.
  EXPECT_TRUE(SameRoute(PlanTrack(1, -5).route, PlanOf(1, 0).route));
  EXPECT_TRUE(SameRoute(PlanTrack(1, 500).route, PlanOf(1, 109).route));
  EXPECT_TRUE(SameRoute(PlanTrack(2, 30).route, PlanOf(2, 29).route));
  EXPECT_TRUE(SameRoute(PlanTrack(7, 3).route, PlanOf(1, 3).route));
}

TEST(TrackPlan, RouteLeadsFromTheSpawnThroughTheFinishToTheRunOut) {
  for (const TrackPlan& p : Plans()) {
    SCOPED_TRACE(testing::Message() << "env " << p.environment << " level " << p.level);
    ASSERT_GE(p.route.size(), 10u);
    // The spawn sits 0.9 m above the road and the route lies on it, so the height is taken off
    // before the two are compared.
    const glm::vec3 spawnOnRoad = p.spawn.position - glm::vec3(0.0f, 0.9f, 0.0f);
    EXPECT_LT(glm::distance(p.route.front().position, spawnOnRoad), 1.0f) << "the route starts at the spawn";
    // Densely sampled, the route passes through the finish volume...
    bool crosses = false;
    std::size_t crossedAt = 0;
    // Each stretch is tried at 21 points. Neighbouring route points are less than 25 m apart by a
    // test below, so the samples are less than 1.25 m apart and cannot step over a finish volume 3
    // m deep.
    for (std::size_t i = 1; i < p.route.size() && !crosses; ++i)
      for (int k = 0; k <= 20; ++k) {
        const glm::vec3 q = glm::mix(p.route[i - 1].position, p.route[i].position, static_cast<float>(k) / 20.0f) +
                            glm::vec3(0.0f, 0.8f, 0.0f);
        if (InFinish(p, q)) {
          crosses = true;
          crossedAt = i;
          // This leaves only the inner loop. The outer one stops on its own condition, so
          // crossedAt holds the first crossing.
          break;
        }
      }
    EXPECT_TRUE(crosses) << "the route never enters the finish";
    // ...and ends just past it, before the end wall.
    const glm::vec3 past = glm::inverse(p.finish.rotation()) * (p.route.back().position - p.finish.position);
    EXPECT_GT(past.z, 10.0f);
    EXPECT_LT(past.z, 90.0f);
    // A first crossing in the early half would mean that the track loops back through its own
    // finish long before the end.
    EXPECT_GT(crossedAt, p.route.size() / 2);
  }
}

TEST(TrackPlan, RoutePointsAreDenseEnoughToFollow) {
  for (const TrackPlan& p : Plans())
    for (std::size_t i = 1; i < p.route.size(); ++i) {
      const float gap = glm::distance(p.route[i].position, p.route[i - 1].position);
      ASSERT_LT(gap, 25.0f) << "env " << p.environment << " level " << p.level << " point " << i;
    }
}

TEST(TrackPlan, NoRoadRunsBelowTheCatchSurface) {
  for (const TrackPlan& p : Plans()) {
    // The 10 m margin is checked against the planner's own lowestRoad and then against the route
    // points, so a wrong lowestRoad cannot hide a road that dips too far.
    EXPECT_LT(p.catchHeight, p.lowestRoad - 10.0f);
    for (const RoutePoint& r : p.route) ASSERT_GT(r.position.y, p.catchHeight + 10.0f);
  }
}

TEST(TrackPlan, AGoodRunFitsThreeStarsAndNoLevelIsAShortDash) {
  for (const TrackPlan& p : Plans()) {
    SCOPED_TRACE(testing::Message() << "env " << p.environment << " level " << p.level);
    EXPECT_LT(p.expectedSeconds, 55.0f);
    EXPECT_GT(p.expectedSeconds, 28.0f);
    EXPECT_GT(p.length, 600.0f);
  }
}

TEST(TrackPlan, EnvironmentTwoIsHarderLevelForLevel) {
  // Environment 2 is the shorter one, so its 30 levels are set against the first 30 of environment
  // 1.
  for (int i = 0; i < kLevelsEnvironment2; ++i) {
    SCOPED_TRACE(testing::Message() << "level " << i);
    const TrackPlan& one = PlanOf(1, i);
    const TrackPlan& two = PlanOf(2, i);
    EXPECT_GT(two.difficulty, one.difficulty);
    EXPECT_GT(two.hardness, one.hardness);
    EXPECT_GE(two.features.size(), one.features.size());
  }
}

TEST(TrackPlan, HardnessClimbsOverTheEnvironment) {
  for (int env : {1, 2}) {
    const int n = LevelCountOf(env);
    // A tenth is 11 levels for environment 1 and 3 for environment 2. The floor of 3 keeps a
    // single odd level from deciding the average if an environment gets shorter.
    const int tenth = std::max(3, n / 10);
    // Compare the average of the first and last tenth, and of each half.
    auto mean = [&](int from, int to) {
      float s = 0.0f;
      for (int i = from; i < to; ++i) s += PlanOf(env, i).hardness;
      return s / static_cast<float>(to - from);
    };
    EXPECT_LT(mean(0, tenth), mean(n - tenth, n)) << "env " << env;
    EXPECT_LT(mean(0, n / 2), mean(n / 2, n)) << "env " << env;
  }
}

TEST(TrackPlan, NeighbouringLevelsFeelDifferent) {
  for (int env : {1, 2})
    for (int i = 1; i < LevelCountOf(env); ++i) {
      const TrackPlan& a = PlanOf(env, i - 1);
      const TrackPlan& b = PlanOf(env, i);
      EXPECT_NE(a.focus, b.focus) << "env " << env << " levels " << i - 1 << " and " << i;
      EXPECT_NE(a.features, b.features) << "env " << env << " levels " << i - 1 << " and " << i;
    }
}

TEST(TrackPlan, TheFirstLevelTeachesGasSteeringAndNitroOnAForgivingTrack) {
  const TrackPlan& p = PlanOf(1, 0);
  EXPECT_TRUE(p.obstacles.empty());
  EXPECT_TRUE(p.hurdles.empty());
  EXPECT_TRUE(p.loops.empty());
  EXPECT_GT(p.nitroSeconds, 1.5f) << "a nitro stretch to try the button";
  EXPECT_NE(std::find(p.features.begin(), p.features.end(), Feature::Curve), p.features.end());
  for (const RoadSection& s : p.roads) {
    EXPECT_GE(s.width, 13.0f);
    EXPECT_GT(s.railHeight, 0.0f) << "rails keep a beginner on the road";
  }
  // No gaps: the road is continuous from start to finish.
  for (std::size_t i = 1; i < p.route.size(); ++i)
    EXPECT_LT(std::fabs(p.route[i].position.y - p.route[i - 1].position.y), 1.0f);
}

TEST(TrackPlan, EachStuntIsTaughtAndThenComesBack) {
  // Environment 1 introduces every feature at its teaching level, as the
  // level's focus, and later levels bring it again.
  for (int f = static_cast<int>(Feature::Hill); f < kFeatureCount; ++f) {
    const Feature feature = static_cast<Feature>(f);
    const int taught = TeachingLevel(feature);
    SCOPED_TRACE(std::string(FeatureName(feature)));
    EXPECT_EQ(PlanOf(1, taught).focus, feature);
    // The feature must be absent from every earlier level, not just from their focus, so that a
    // player never meets it untaught.
    for (int i = 0; i < taught; ++i) {
      const auto& fs = PlanOf(1, i).features;
      EXPECT_EQ(std::find(fs.begin(), fs.end(), feature), fs.end()) << "level " << i << " before it is taught";
    }
    // A nitro straight has to be taught like the rest but is exempt from the count of later
    // appearances.
    if (feature == Feature::NitroStraight) continue;
    int later = 0;
    // Counting starts after the teaching level, so the four appearances come on top of the lesson.
    for (int i = taught + 1; i < kLevelsEnvironment1; ++i) {
      const auto& fs = PlanOf(1, i).features;
      later += std::find(fs.begin(), fs.end(), feature) != fs.end() ? 1 : 0;
    }
    EXPECT_GE(later, 4);
  }
}

TEST(TrackPlan, PropsMatchTheirFeatures) {
  for (const TrackPlan& p : Plans()) {
    const auto has = [&](Feature f) { return std::find(p.features.begin(), p.features.end(), f) != p.features.end(); };
    SCOPED_TRACE(testing::Message() << "env " << p.environment << " level " << p.level);
    // Comparing the two booleans checks both directions: a loop nobody listed fails, and so does a
    // listed feature with no loop built.
    EXPECT_EQ(!p.loops.empty(), has(Feature::Loop));
    const bool spinner = std::any_of(p.hurdles.begin(), p.hurdles.end(),
                                     [](const Hurdle& h) { return h.kind == Hurdle::Kind::Spinner; });
    const bool slider = std::any_of(p.hurdles.begin(), p.hurdles.end(),
                                    [](const Hurdle& h) { return h.kind == Hurdle::Kind::Slider; });
    EXPECT_EQ(spinner, has(Feature::Spinners));
    EXPECT_EQ(slider, has(Feature::Sliders));
    // This holds one way only, since obstacles may also stand on a level without a slalom.
    if (has(Feature::Slalom)) {
      EXPECT_GE(p.obstacles.size(), 3u);
    }
    EXPECT_GE(p.checkpoints.size(), 2u);
    // A nitro feature needs the gauge (about six seconds), and only one per level.
    EXPECT_LT(p.nitroSeconds, 5.0f);
  }
}

TEST(TrackPlan, PlainJumpsCarryEveryCarAndNitroJumpsOnlyABoostedOne) {
  // Speeds are in metres per second: 100 km/h is about 27.8, 115 km/h about 31.9, and the boosted
  // 42 is about 151 km/h.
  const float stock = 100.0f / 3.6f, fastestCar = 115.0f / 3.6f, boosted = 42.0f;
  int nitroJumps = 0, plainJumps = 0;
  for (const TrackPlan& p : Plans())
    for (const JumpPiece& j : p.jumps) {
      SCOPED_TRACE(testing::Message() << "env " << p.environment << " level " << p.level << " gap " << j.shape.gap);
      if (j.nitro) {
        ++nitroJumps;
        // A negative distance means there is no landing, so even the fastest car must fall short
        // of a nitro jump unless it boosts.
        EXPECT_LT(LandingDistance(j.shape, fastestCar), 0.0f) << "cleared without nitro";
        const float at = LandingDistance(j.shape, boosted);
        // Distances are measured from the take-off, so a good landing lies beyond the gap and
        // before the landing runs out. With a gap of 20 and a landing of 30, it must fall between
        // 20 and 50.
        EXPECT_GT(at, j.shape.gap);
        EXPECT_LT(at, j.shape.gap + j.shape.landingLength);
      } else {
        ++plainJumps;
        // The slowest speed, 22 m/s or about 79 km/h, guards the gap, and the fastest guards the
        // far end of the landing.
        for (const float v : {22.0f, stock, fastestCar}) {
          const float at = LandingDistance(j.shape, v);
          EXPECT_GT(at, j.shape.gap) << v << " m/s falls into the gap";
          EXPECT_LT(at, j.shape.gap + j.shape.landingLength) << v << " m/s overshoots the landing";
        }
      }
    }
  // Without these minimums the loop above would pass on plans that contain no jumps at all.
  EXPECT_GE(nitroJumps, 5);
  EXPECT_GE(plainJumps, 30);
}

}  // namespace
}  // namespace skyramp::track
