/*
 * Writes a track plan by moving a cursor forward and laying sections, route points, props and
 * hardness at it. Start has to come first, as it places the cursor and the spawn; Connector and
 * Add then extend the track, and Finish closes it. Nearly all road goes through Lay, which extends
 * the open section or starts another and leaves the cursor at the piece's end, where the next one
 * begins. Props are placed relative to the cursor, so a feature sets them before laying the road
 * under them. One random stream feeds the choices, so adding, removing or reordering a draw
 * changes everything after it.
 */
#include "content/tracks/PlanWriter.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/tracks/PlanGeometry.hpp"

namespace skyramp::track {

namespace {

constexpr float kThickness = 0.5f;
constexpr float kMaxHeading = glm::radians(78.0f);  // keeps the track heading on along +Z
constexpr float kPillarSpacing = 42.0f;
constexpr float kSpawnLift = 0.9f;  // car origin above the road at the spawn

// Where a piece of constant curvature is `s` metres after `start`.
Pose Along(const Pose& start, float length, float turn, float s) {
  // A turn near zero would need an almost infinite radius, so it is treated as a straight.
  if (std::fabs(turn) < 1e-5f || length <= 0.0f) return {start.position + Dir(start.yaw) * s, start.yaw};
  const float sign = turn > 0.0f ? 1.0f : -1.0f;
  const float radius = length / std::fabs(turn);
  const float phi = std::fabs(turn) * s / length;
  // The centre lies to the right for a positive turn, and the point is found by swinging the
  // radius round it. Length 60 and turn 1.2 give radius 50; at s = 30 the heading has changed by
  // 0.6. Height stays at the start's, and Lay adds the profile.
  const glm::vec3 centre = start.position + Side(start.yaw) * (sign * radius);
  const float yaw = start.yaw + sign * phi;
  return {centre - Side(yaw) * (sign * radius), yaw};
}

// Half a cosine wave, level at both ends, so a lane change begins and ends parallel to the road.
float Ease(float a, float b, float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return a + (b - a) * 0.5f * (1.0f - std::cos(glm::pi<float>() * u));
}

}  // namespace

PlanWriter::PlanWriter(TrackPlan& plan, float stretch)
    : p_(plan),
      stretch_(stretch),
      rng_(TrackRandom::LevelSeed(plan.environment, plan.level, 3)),
      d_(plan.difficulty) {
  // Harder levels get narrower road, for example 11.75 m at difficulty 0.5, and rails appear only
  // below 0.18.
  width_ = Lerp(14.0f, 9.5f, d_);
  rail_ = d_ < 0.18f ? 0.7f : 0.0f;
  baseHeight_ = 0.0f;
}

// ---- primitives ----

void PlanWriter::Frame(const glm::vec3& p, float yaw, float bank, float depth) {
  // Needs an open section: with open_ at -1 the index would be far out of range.
  RoadSection& s = p_.roads[static_cast<std::size_t>(open_)];
  // Turning about the forward axis by a positive angle lifts the right side. Lay therefore passes
  // the bank negated for a right turn, which lifts the left, outer side.
  const glm::quat tilt = glm::angleAxis(bank, Dir(yaw));
  s.frames.push_back({p, tilt * Side(yaw), tilt * glm::vec3(0.0f, 1.0f, 0.0f)});
  s.depth.push_back(depth);
}

// Closing first keeps the rule that the open section is the last one in p_.roads, which Close
// relies on when it drops it.
void PlanWriter::Open(Surface surface, float width, float rail) {
  Close();
  RoadSection s;
  s.surface = surface;
  s.width = width;
  s.railHeight = rail;
  p_.roads.push_back(std::move(s));
  open_ = static_cast<int>(p_.roads.size()) - 1;
}

void PlanWriter::Close() {
  if (open_ < 0) return;
  RoadSection& s = p_.roads[static_cast<std::size_t>(open_)];
  open_ = -1;
  // One frame spans no surface, so the section is removed; it is the last one, so pop_back takes
  // the right one.
  if (s.frames.size() < 2) {
    p_.roads.pop_back();
    return;
  }
  // Pillars under level road, clear of the section's ends (and so of gaps).
  float along = 0.0f, next = 10.0f, total = 0.0f;
  // The full length is needed beforehand to keep pillars 8 m away from the far end. Pillars stand
  // only at frames: with frames every 12 m on a 120 m section they land at 12, 60 and 108.
  for (std::size_t i = 1; i < s.frames.size(); ++i) total += glm::length(s.frames[i].position - s.frames[i - 1].position);
  for (std::size_t i = 1; i < s.frames.size(); ++i) {
    along += glm::length(s.frames[i].position - s.frames[i - 1].position);
    if (along < next || along > total - 8.0f) continue;
    // Set before the bank test, so a tilted frame uses up its turn and the next try comes 42 m
    // later.
    next = along + kPillarSpacing;
    const auto& f = s.frames[i];
    if (f.up.y < 0.995f) continue;  // banked
    p_.pillars.push_back({f.position - glm::vec3(0.0f, s.depth[i], 0.0f), 10.0f, std::clamp(s.width * 0.06f, 0.35f, 0.8f)});
  }
}

void PlanWriter::Point(const glm::vec3& p, float kmh, bool nitro) { p_.route.push_back({p, kmh, nitro}); }

void PlanWriter::Lay(const Run& r) {
  // Matching pieces share one section and so form one unbroken strip. Width and rail are compared
  // exactly, so even a tiny difference starts a new section.
  const bool fits = open_ >= 0 && p_.roads[static_cast<std::size_t>(open_)].surface == r.surface &&
                    p_.roads[static_cast<std::size_t>(open_)].width == r.width &&
                    p_.roads[static_cast<std::size_t>(open_)].railHeight == r.rail;
  const float sign = r.turn >= 0.0f ? 1.0f : -1.0f;
  auto value = [](const Profile& f, float s) { return f ? f(s) : 0.0f; };
  if (!fits) {
    Open(r.surface, r.width, r.rail);
    // A new section needs a frame at the cursor; a continued one already ends with it, which is
    // why the loop below starts at 1.
    Frame(cur_.position, cur_.yaw, -sign * value(r.bank, 0.0f), kThickness + value(r.depth, 0.0f));
  }
  // A copy, because all poses are measured from the start. Height should be 0 at s = 0, or the
  // surface steps at the joint.
  const Pose start = cur_;
  auto poseAt = [&](float s) {
    Pose q = Along(start, r.length, r.turn, s);
    q.position.y = start.position.y + value(r.height, s);
    return q;
  };
  // Rounded up and then spread evenly, so frames are never further apart than the step and the
  // last falls on the end: 50 m with a step of 12 gives five frames 10 m apart.
  const int frames = std::max(1, static_cast<int>(std::ceil(r.length / std::max(r.frameStep, 0.25f))));
  for (int i = 1; i <= frames; ++i) {
    const float s = r.length * static_cast<float>(i) / static_cast<float>(frames);
    const Pose q = poseAt(s);
    Frame(q.position, q.yaw, -sign * value(r.bank, s), kThickness + value(r.depth, s));
  }
  if (r.routeStep > 0.0f) {
    const int points = std::max(1, static_cast<int>(std::round(r.length / r.routeStep)));
    for (int i = 1; i <= points; ++i) {
      const float s = r.length * static_cast<float>(i) / static_cast<float>(points);
      const Pose q = poseAt(s);
      const glm::quat tilt = glm::angleAxis(-sign * value(r.bank, s), Dir(q.yaw));
      Point(q.position + tilt * Side(q.yaw) * value(r.lateral, s), r.speedKmh, r.nitro);
    }
  }
  // Heading and height carry over to the next piece, but bank and route offset do not, so their
  // profiles should return to zero by the end.
  cur_ = poseAt(r.length);
}

void PlanWriter::Straight(float length, float kmh, bool nitro) {
  Run r;
  r.length = length;
  r.width = width_;
  r.rail = rail_;
  r.speedKmh = kmh;
  r.nitro = nitro;
  r.routeStep = 10.0f;
  r.frameStep = 12.0f;
  Lay(r);
}

void PlanWriter::Gap(float length, float rise, float kmh, bool nitro) {
  // Ends the section at the lip, so no road spans the gap and the next Lay has to open a new one.
  Close();
  const glm::vec3 dir = Dir(cur_.yaw);
  const glm::vec3 from = cur_.position;
  const glm::vec3 to = from + dir * length + glm::vec3(0.0f, rise, 0.0f);
  // The midpoint is raised by 0.5 m to bend the route into a rough arc.
  Point((from + to) * 0.5f + glm::vec3(0.0f, 0.5f, 0.0f), kmh, nitro);
  Point(to, kmh, nitro);
  cur_.position = to;
}

void PlanWriter::Checkpoint() { p_.checkpoints.push_back({cur_.position + glm::vec3(0.0f, 0.45f, 0.0f), cur_.yaw}); }

float PlanWriter::ChooseTurn(float angle) {
  float sign = rng_.Sign();
  const float yaw = cur_.yaw;
  if (std::fabs(yaw) > glm::radians(40.0f)) sign = yaw > 0.0f ? -1.0f : 1.0f;  // head back towards +Z
  // If the chosen side would leave the bounds the other is tried, and if both would, the turn goes
  // back across +Z and is shortened. From 30 degrees a 150 degree turn fails both ways, so it
  // becomes 108 to the left and ends at -78.
  if (std::fabs(yaw + sign * angle) > kMaxHeading) sign = -sign;
  if (std::fabs(yaw + sign * angle) > kMaxHeading) {
    sign = yaw > 0.0f ? -1.0f : 1.0f;
    angle = std::min(angle, kMaxHeading + std::fabs(yaw));
  }
  return sign * angle;
}

Pose PlanWriter::At(float along, float lateral) const {
  return {cur_.position + Dir(cur_.yaw) * along + Side(cur_.yaw) * lateral, cur_.yaw};
}

void PlanWriter::Obstacle(const Pose& at, const glm::vec3& size) {
  p_.obstacles.push_back({at.position + glm::vec3(0.0f, size.y * 0.5f, 0.0f), at.yaw, size});
}

// Call it before laying the curve, as the middle is measured from the cursor. The block is flush
// with the inner edge: on a 10 m road a fraction of 0.26 covers from 2.4 to 5 m on the inside.
void PlanWriter::ApexObstacle(float length, float turn, float width, float fraction) {
  const Pose mid = Along(cur_, length, turn, length * 0.5f);
  const float inside = turn > 0.0f ? 1.0f : -1.0f;
  const float bw = width * fraction;
  Obstacle({mid.position + Side(mid.yaw) * (inside * (width * 0.5f - bw * 0.5f)), mid.yaw}, {bw, 1.2f, 3.0f});
  p_.hardness += 0.6f;
}

// Both lists need the same length, with centres ascending. With centres 30 and 60, hold 4 and
// length 90, the offset eases to the first lane by 26, holds to 34, crosses to the second by 56,
// holds to 64 and is back at zero by 90.
PlanWriter::Profile PlanWriter::Lanes(std::vector<float> centres, std::vector<float> lanes, float hold, float length) {
  return [centres = std::move(centres), lanes = std::move(lanes), hold, length](float s) {
    const std::size_t n = centres.size();
    if (n == 0) return 0.0f;
    if (s <= centres[0] - hold) return Ease(0.0f, lanes[0], s / std::max(centres[0] - hold, 1e-3f));
    for (std::size_t i = 0; i < n; ++i) {
      if (s <= centres[i] + hold) return lanes[i];
      if (i + 1 < n && s < centres[i + 1] - hold) {
        const float from = centres[i] + hold, to = centres[i + 1] - hold;
        return Ease(lanes[i], lanes[i + 1], (s - from) / std::max(to - from, 1e-3f));
      }
    }
    const float from = centres[n - 1] + hold;
    return Ease(lanes[n - 1], 0.0f, (s - from) / std::max(length - from, 1e-3f));
  };
}

void PlanWriter::Jump(const JumpRequest& request, float width, bool nitro, float kmh) {
  const JumpShape j = DesignJump(request);
  p_.jumps.push_back({j, nitro});
  if (j.kickerHeight > 0.0f) {
    Run kicker;
    kicker.length = j.kickerLength;
    kicker.surface = Surface::Ramp;
    kicker.width = width;
    kicker.height = [j](float s) { return j.kickerHeight * (s / j.kickerLength) * (s / j.kickerLength); };
    // Thickness grows exactly as fast as the height, so the underside stays level.
    kicker.depth = kicker.height;
    kicker.routeStep = 4.0f;
    kicker.frameStep = 1.0f;
    kicker.nitro = nitro;
    kicker.speedKmh = kmh;
    Lay(kicker);
  }
  Gap(j.gap, j.landingTop, kmh, nitro);
  Run landing;
  landing.length = j.landingLength;
  landing.surface = Surface::Ramp;
  landing.width = width;
  // Gap has already moved the cursor by landingTop, so it is taken off here; otherwise the rise
  // would count twice.
  landing.height = [j](float s) { return j.LandingHeight(s) - j.landingTop; };
  // Extra thickness is measured down to the landing's end height, which again gives a level
  // underside.
  landing.depth = [j](float s) { return j.LandingHeight(s) - j.LandingHeight(j.landingLength); };
  landing.routeStep = 6.0f;
  landing.frameStep = 2.0f;
  Lay(landing);
  p_.hardness += j.gap / 8.0f + std::max(j.landingTop, 0.0f) * 0.3f;
}

// ---- the level's frame: start, connectors, finish ----

void PlanWriter::Start() {
  cur_ = {{0.0f, baseHeight_, 0.0f}, 0.0f};
  p_.walls.push_back({{0.0f, baseHeight_ + 1.0f, -0.6f}, 0.0f, {width_ + 1.0f, 2.0f, 1.0f}});
  Run pad;
  pad.length = 8.0f;
  pad.width = width_;
  pad.rail = rail_;
  // The pad gets no route points, so the route begins at the spawn, 8 m in, with the point added
  // below.
  pad.routeStep = 0.0f;
  Lay(pad);
  p_.spawn = {cur_.position + glm::vec3(0.0f, kSpawnLift, 0.0f), cur_.yaw};
  Point(cur_.position);
  Straight(45.0f);
}

void PlanWriter::Connector(bool withCheckpoint) {
  const float straight = rng_.Range(18.0f, 34.0f) * stretch_;
  const bool curve = rng_.Unit() < 0.6f;
  const float radius = Lerp(95.0f, 55.0f, d_) + rng_.Range(-5.0f, 10.0f);
  // Drawn even when no curve follows, so the number of draws doesn't depend on `curve`,
  // `withCheckpoint` or the stretch.
  const float turn = ChooseTurn(glm::radians(rng_.Range(25.0f, 60.0f)));
  if (withCheckpoint) {
    Straight(straight * 0.5f + 6.0f);
    Checkpoint();
    Straight(straight * 0.5f + 6.0f);
  } else {
    Straight(straight + 6.0f);
  }
  if (curve) {
    Run r;
    r.length = radius * std::fabs(turn);
    r.turn = turn;
    r.width = width_;
    r.rail = rail_;
    r.routeStep = 6.0f;
    Lay(r);
  }
  Straight(10.0f * stretch_ + 4.0f);
}

void PlanWriter::Finish() {
  Straight(30.0f * stretch_ + 20.0f);
  p_.finish = cur_;
  p_.finishWidth = width_;
  // The route runs on well past the line, so a bot planning to stop at its
  // end brakes after the finish, not before it.
  Straight(80.0f);
  Run runout;
  runout.length = 14.0f;
  runout.width = width_;
  runout.rail = rail_;
  // The run-out lies past the route's end and is closed off by a wall.
  runout.routeStep = 0.0f;
  runout.frameStep = 14.0f;
  Lay(runout);
  const glm::vec3 end = cur_.position + Dir(cur_.yaw) * 0.5f + glm::vec3(0.0f, 1.2f, 0.0f);
  p_.walls.push_back({end, cur_.yaw, {width_ + 1.0f, 2.4f, 1.0f}});
  // The last section gets its pillars only when closed.
  Close();
}

void PlanWriter::Add(const FeatureSlot& slot) {
  p_.features.push_back(slot.feature);
  const float t = slot.intensity;
  // A base amount for every feature, 1.0 at t = 0.5, before its own share. Intensity should stay
  // within 0..1: Lerp clamps it, but this sum and the hazard counts don't.
  p_.hardness += 0.4f + 1.2f * t;
  switch (slot.feature) {
    case Feature::Straight: Straight(60.0f); break;
    case Feature::Curve: Curve(t); break;
    case Feature::NitroStraight: NitroSprint(t); break;
    case Feature::Hill: Hill(t); break;
    case Feature::Jump: Jump(t); break;
    case Feature::Chicane: Chicane(t); break;
    case Feature::Slalom: Slalom(t); break;
    case Feature::BankedTurn: BankedTurn(t); break;
    case Feature::Beam: Beam(t); break;
    case Feature::Drop: Drop(t); break;
    case Feature::Loop: Loop(t); break;
    case Feature::Spinners: Spinners(t); break;
    case Feature::Rollers: Rollers(t); break;
    case Feature::NitroJump: NitroJump(t); break;
    case Feature::Sliders: Sliders(t); break;
    case Feature::kCount: break;
  }
}

}  // namespace skyramp::track
