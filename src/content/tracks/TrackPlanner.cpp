#include "content/tracks/TrackPlanner.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tracks/PlanWriter.hpp"
#include "content/tracks/RoutePace.hpp"
#include "content/tracks/TrackCurriculum.hpp"

namespace skyramp::track {

namespace {

// The catch surface sits this far under the lowest road: deep enough that a
// car rolling off the edge lands too hard for its suspension and its body
// hits the "gameover" surface, instead of driving on along the bottom.
constexpr float kCatchDrop = 32.0f;

TrackPlan Lay(int environment, int level, float stretch, const std::vector<FeatureSlot>& slots) {
  TrackPlan p;
  p.environment = environment;
  p.level = level;
  p.difficulty = Difficulty(environment, level);
  p.focus = FocusOf(environment, level);
  PlanWriter w(p, stretch);
  w.Start();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    w.Connector(/*withCheckpoint=*/i > 0);
    w.Add(slots[i]);
  }
  w.Connector(/*withCheckpoint=*/true);
  w.Finish();
  // A narrow road without rails is hard everywhere on the track.
  p.hardness += (14.0f - w.baseWidth()) * 0.6f;
  return p;
}

void Measure(TrackPlan& p) {
  const PaceResult pace = EstimatePace(p.route);
  p.expectedSeconds = pace.seconds;
  p.nitroSeconds = pace.nitroSeconds;
  p.length = pace.length;
  glm::vec3 lo(1e9f), hi(-1e9f);
  float lowest = 1e9f;
  for (const RoadSection& s : p.roads)
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
      lo = glm::min(lo, s.frames[i].position);
      hi = glm::max(hi, s.frames[i].position);
      lowest = std::min(lowest, s.frames[i].position.y - s.depth[i]);
    }
  p.boundsMin = lo;
  p.boundsMax = hi;
  p.lowestRoad = lowest;
  p.catchHeight = lowest - kCatchDrop;
}

}  // namespace

TrackPlan PlanTrack(int environment, int level) {
  environment = ClampEnvironment(environment);
  level = ClampLevel(environment, level);
  const float target = TargetSeconds(environment, level);
  std::vector<FeatureSlot> slots = FeaturesOf(environment, level);
  // Too much to fit the time even with the shortest connectors: leave out
  // the last feature that is not the level's focus (the focus stays).
  constexpr float kShortest = 0.2f;
  while (slots.size() > 3 && EstimatePace(Lay(environment, level, kShortest, slots).route).seconds > target + 2.0f) {
    const Feature focus = FocusOf(environment, level);
    auto it = std::find_if(slots.rbegin(), slots.rend(), [&](const FeatureSlot& f) { return f.feature != focus; });
    if (it == slots.rend()) break;
    slots.erase(std::next(it).base());
  }
  // Longer connectors make a longer run; find the stretch that meets the
  // target time. The pace grows with the stretch, so bisect.
  float lo = kShortest, hi = 4.0f;
  for (int i = 0; i < 14; ++i) {
    const float mid = 0.5f * (lo + hi);
    TrackPlan p = Lay(environment, level, mid, slots);
    if (EstimatePace(p.route).seconds < target) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  TrackPlan plan = Lay(environment, level, 0.5f * (lo + hi), slots);
  Measure(plan);
  std::string title;
  for (const Feature f : plan.features) {
    if (f == Feature::Curve) continue;
    if (!title.empty()) title += ", ";
    title += FeatureName(f);
  }
  plan.title = title.empty() ? std::string("curves") : title;
  return plan;
}

}  // namespace skyramp::track
