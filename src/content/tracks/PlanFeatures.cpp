// The features of PlanWriter: each lays one stretch of track that asks one
// thing of the driver, with its props and the line a good driver takes.
// `t` is how hard the feature is played (0 gentle .. 1 brutal).
#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "content/tracks/PlanGeometry.hpp"
#include "content/tracks/PlanWriter.hpp"
#include "platform/core/MathUtil.hpp"

namespace skyramp::track {

namespace {

// Smoothstep: the slope is zero at both ends, so a height or bank shaped by it meets the
// neighbouring flat road without a kink. Input outside 0..1 is clamped.
float Smooth(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

// Rises to 1 over the first `edge` of [0, len] and falls back over the last.
float Plateau(float s, float len, float edge) {
  // Without an edge there is nothing to ramp over, and the divisions below would be by zero.
  if (edge <= 0.0f) return 1.0f;
  return std::min(Smooth(s / edge), Smooth((len - s) / edge));
}

}  // namespace

// The radius and angle are chosen first and the length follows from them: a radius of 50 m through
// 1.2 rad gives 60 m of road. The apex block is placed before Lay because it is measured from the
// cursor, which Lay moves to the end of the curve.
void PlanWriter::Curve(float t) {
  const float radius = Lerp(62.0f, 30.0f, t) + rng_.Range(-4.0f, 6.0f);
  const float turn = ChooseTurn(glm::radians(rng_.Range(55.0f, 100.0f)));
  Run r;
  r.length = radius * std::fabs(turn);
  r.turn = turn;
  r.width = width_;
  r.rail = rail_;
  r.routeStep = 5.0f;
  if (t > 0.4f) {
    // A block on the apex: cutting the corner ends the run.
    ApexObstacle(r.length, turn, width_, 0.26f);
    // A positive turn bends towards +X, so the outside is the negative side. The sine is zero at
    // both ends, so the route leaves and rejoins the centreline there and is furthest out, 12% of
    // the width, at the apex.
    const float out = (turn > 0.0f ? -1.0f : 1.0f) * width_ * 0.12f;
    const float len = r.length;
    r.lateral = [out, len](float s) { return out * std::sin(kPi * s / len); };
  }
  Lay(r);
  Straight(12.0f);
}

void PlanWriter::NitroSprint(float t) {
  Straight(20.0f);
  // About four seconds of boost: the gauge holds a little under six.
  Straight(Lerp(180.0f, 205.0f, t), 0.0f, true);
  // Room to come down from the boosted speed before whatever comes next.
  Straight(50.0f);
}

// The lower of a climb and a descent ramp gives the height, so the road rises over `climb` metres,
// stays level for `top` and comes down the same way. With a climb of 42 and a top of 16 the piece
// is 100 m long and flat from 42 to 58. It ends at the height it started from.
void PlanWriter::Hill(float t) {
  const float h = Lerp(3.0f, 7.0f, t) * rng_.Range(0.85f, 1.1f);
  const float climb = Lerp(46.0f, 38.0f, t);
  const float top = rng_.Range(10.0f, 24.0f);
  const float len = 2.0f * climb + top;
  Run r;
  r.length = len;
  r.width = width_;
  r.rail = rail_;
  r.height = [h, climb, len](float s) { return h * std::min(Smooth(s / climb), Smooth((len - s) / climb)); };
  r.routeStep = 5.0f;
  r.frameStep = 2.0f;
  Lay(r);
  Straight(10.0f);
  p_.hardness += h * 0.08f;
}

// Only the request is made here; the shared Jump designs and lays the shape. At t = 0.5 the gap is
// 12 m times 0.92 to 1.05, so about 11.0 to 12.6 m. The final 0 sets no target speed on the route
// points.
void PlanWriter::Jump(float t) {
  Straight(30.0f);
  JumpRequest q;
  q.kickerLength = 12.0f;
  q.kickerHeight = Lerp(1.0f, 1.8f, t);
  q.gap = Lerp(7.0f, 17.0f, t) * rng_.Range(0.92f, 1.05f);
  q.slowest = 21.0f;
  q.fastest = 36.0f;
  Jump(q, width_, false, 0.0f);
  Straight(12.0f);
}

// A zero kicker height makes the shared Jump skip the kicker piece, so the car leaves from the end
// of the level road, and the zero length makes the lip slope zero as well.
void PlanWriter::Drop(float t) {
  Straight(25.0f);
  JumpRequest q;
  q.kickerHeight = 0.0f;
  q.kickerLength = 0.0f;
  q.gap = Lerp(6.0f, 13.0f, t);
  q.slowest = 18.0f;
  q.fastest = 36.0f;
  Jump(q, width_, false, 0.0f);
  Straight(12.0f);
}

// Both legs turn by the same angle in opposite directions, so the heading ends where it began.
// That is why only the first leg needs ChooseTurn: the second just undoes it and can't push the
// heading out of bounds.
void PlanWriter::Chicane(float t) {
  const float a = glm::radians(Lerp(30.0f, 52.0f, t) + rng_.Range(-4.0f, 4.0f));
  const float radius = Lerp(46.0f, 26.0f, t);
  const float first = ChooseTurn(a);
  for (int leg = 0; leg < 2; ++leg) {
    Run r;
    r.turn = leg == 0 ? first : -first;
    r.length = radius * std::fabs(r.turn);
    r.width = width_;
    r.rail = rail_;
    r.routeStep = 4.0f;
    if (t > 0.3f) {
      ApexObstacle(r.length, r.turn, width_, 0.24f);
      const float out = (r.turn > 0.0f ? -1.0f : 1.0f) * width_ * 0.1f;
      const float len = r.length;
      r.lateral = [out, len](float s) { return out * std::sin(kPi * s / len); };
    }
    Lay(r);
    if (leg == 0) Straight(6.0f);
  }
  Straight(12.0f);
}

// The blocks are placed from the cursor along a straight line, so they must be set before Lay
// moves it, and the run below must keep a zero turn. Using n + 1 spacings leaves one clear spacing
// before the first block and one after the last.
void PlanWriter::Slalom(float t) {
  const int n = 3 + static_cast<int>(std::round(2.0f * t));
  const float spacing = Lerp(36.0f, 27.0f, t);
  const float bw = width_ * Lerp(0.36f, 0.44f, t);
  const float len = spacing * static_cast<float>(n + 1);
  float side = rng_.Sign();
  std::vector<float> centres, lanes;
  const Pose start = cur_;
  for (int i = 0; i < n; ++i) {
    const float c = spacing * static_cast<float>(i + 1);
    centres.push_back(c);
    // Each block is flush with one road edge, and the lane is the middle of what it leaves free.
    // On a 10 m road with a 4 m block at +X, the block covers 1 to 5, the free part is -5 to 1 and
    // the lane is -2, half a block width.
    lanes.push_back(-side * bw * 0.5f);
    const glm::vec3 at = start.position + Dir(start.yaw) * c + Side(start.yaw) * (side * (width_ * 0.5f - bw * 0.5f));
    Obstacle({at, start.yaw}, {bw, 1.2f, 2.0f});
    side = -side;
  }
  Run r;
  r.length = len;
  r.width = width_;
  r.rail = rail_;
  r.routeStep = 4.0f;
  r.frameStep = 12.0f;
  r.lateral = Lanes(centres, lanes, 2.5f, len);
  Lay(r);
  p_.hardness += 0.5f * static_cast<float>(n);
}

// The surface and width differ from the plain road's, so Lay puts the turn in a section of its
// own. The straights on both sides are level, which the bank profile has to match at its ends.
void PlanWriter::BankedTurn(float t) {
  Straight(15.0f);
  const float turn = ChooseTurn(glm::radians(rng_.Range(110.0f, 160.0f)));
  const float radius = Lerp(48.0f, 32.0f, t);
  const float bank = glm::radians(Lerp(16.0f, 28.0f, t));
  Run r;
  r.length = radius * std::fabs(turn);
  r.turn = turn;
  r.surface = Surface::Bank;
  r.width = width_ + 2.0f;
  r.rail = 0.0f;
  const float len = r.length;
  // The bank builds up over the first 22% of the turn and fades over the last 22%, reaching zero
  // exactly where the level road joins.
  r.bank = [bank, len](float s) { return bank * Plateau(s, len, len * 0.22f); };
  r.routeStep = 5.0f;
  r.frameStep = 2.5f;
  Lay(r);
  Straight(12.0f);
  p_.hardness += 0.8f * std::fabs(turn) / radius * 30.0f;
}

// The speed target falls as the beam narrows, and EstimatePace treats it as a cap. Hardness
// follows length over width: 45 m at 5.2 m wide adds about 2.2, and 95 m at 3.4 m adds about 7.
void PlanWriter::Beam(float t) {
  Straight(30.0f);
  Run r;
  r.length = Lerp(45.0f, 95.0f, t);
  r.surface = Surface::Beam;
  r.width = Lerp(5.2f, 3.4f, t);
  r.rail = 0.0f;
  r.speedKmh = Lerp(92.0f, 78.0f, t);
  r.routeStep = 6.0f;
  r.frameStep = 15.0f;
  Lay(r);
  Straight(15.0f);
  p_.hardness += r.length / r.width * 0.25f;
}

// The loop's side view is integrated into samples first, because its height is needed for the
// approach speed before any of the loop is laid. The samples are then swept sideways into frames,
// so the exit comes out beside the entry.
void PlanWriter::Loop(float t) {
  LoopPiece piece;
  piece.radius = Lerp(10.5f, 12.0f, t);
  piece.width = 8.0f;
  // The exit road is moved over by half of each width plus 1.5 m, which leaves that much clear
  // between it and the loop's strip at the entry.
  piece.shift = (width_ + piece.width) * 0.5f + 1.5f;
  // Curvature ramps up over `ease` metres, holds over the top and ramps down.
  const float kmax = 1.0f / piece.radius;
  const float ease = 1.3f * piece.radius;
  // Each ramp turns the car only half as far as full curvature would over the same length, so the
  // two together count as one `ease`. Radius 12 gives ease 15.6, hold 59.8 and length 91.0, and
  // (15.6 + 59.8) / 12 is the full 6.28 rad. Changing one length without the other leaves the loop
  // open or overturned.
  const float hold = 2.0f * kPi * piece.radius - ease;
  const float len = 2.0f * ease + hold;
  auto curvature = [&](float s) {
    if (s < ease) return kmax * s / ease;
    if (s < ease + hold) return kmax;
    return kmax * std::max(0.0f, len - s) / ease;
  };
  struct Sample {
    float s, theta, z, y;
  };
  std::vector<Sample> path;
  constexpr float ds = 0.25f;
  float theta = 0.0f, z = 0.0f, y = 0.0f;
  for (float s = 0.0f; s <= len + 1e-3f; s += ds) {
    path.push_back({s, theta, z, y});
    // Curvature and heading are both taken at the middle of the step, which keeps the summed curve
    // much closer to closing than values from the step's start would.
    const float k = curvature(s + ds * 0.5f);
    const float mid = theta + k * ds * 0.5f;
    z += std::cos(mid) * ds;
    y += std::sin(mid) * ds;
    theta += k * ds;
  }
  float top = 0.0f;
  for (const Sample& q : path) top = std::max(top, q.y);
  piece.height = top;
  // Fast enough to stay on the road over the top, with a margin, no faster.
  const float entry = std::sqrt(9.81f * piece.radius * 1.3f + 2.0f * 9.81f * top);
  const float entryKmh = 3.6f * entry;

  Straight(40.0f);
  Straight(20.0f, entryKmh);
  Close();
  piece.entry = cur_;
  p_.loops.push_back(piece);
  Open(Surface::Loop, piece.width, 0.9f);
  // This reference holds only until p_.roads grows, so nothing in the loop below may open a
  // section. Point only adds to the route.
  RoadSection& section = p_.roads.back();
  section.depthAlongUp = true;
  const glm::vec3 fwd = Dir(cur_.yaw), side = Side(cur_.yaw), upw{0.0f, 1.0f, 0.0f};
  float nextFrame = 0.0f, nextPoint = 2.0f;
  for (const Sample& q : path) {
    const float turned = q.theta / (2.0f * kPi);
    // Sideways drift follows the share of the full circle turned so far, smoothed so that it
    // starts and ends at zero rate and the car enters and leaves heading straight on.
    const float x = piece.shift * turned * turned * (3.0f - 2.0f * turned);
    const glm::vec3 pos = cur_.position + fwd * q.z + upw * q.y + side * x;
    // Frames come about every metre; the second test forces one on the last sample, so the strip
    // reaches its end even when less than a metre is left.
    if (q.s >= nextFrame || q.s + ds > len) {
      const glm::vec3 tangent = fwd * std::cos(q.theta) + upw * std::sin(q.theta);
      const glm::vec3 up = -fwd * std::sin(q.theta) + upw * std::cos(q.theta);
      section.frames.push_back({pos, glm::normalize(glm::cross(up, tangent)), up});
      section.depth.push_back(0.5f);
      nextFrame = q.s + 1.0f;
    }
    if (q.s >= nextPoint) {
      // Only the first half of the entry ramp carries the target speed. Zero on the later points
      // means no target of their own.
      Point(pos, q.s < ease * 0.5f ? entryKmh : 0.0f);
      nextPoint = q.s + 2.0f;
    }
  }
  const Sample& last = path.back();
  Close();
  // The heading is unchanged after a full circle, so only the position moves. The height is put
  // back to the entry's, which stops the small error of the summed curve from reaching the road
  // beyond.
  cur_.position += fwd * last.z + side * piece.shift;
  cur_.position.y = piece.entry.position.y;
  Straight(25.0f);
  p_.hardness += 2.5f + piece.radius * 0.1f;
}

// An open, rail-less run of n hurdles whose route weaves between the given
// lanes; harder with more hurdles and with t.
void PlanWriter::LayHurdleRun(float len, std::vector<float> centres, std::vector<float> lanes, int n, float t) {
  Run r;
  r.length = len;
  r.width = width_;
  r.rail = 0.0f;
  r.routeStep = 4.0f;
  r.frameStep = 12.0f;
  // The lane is held for 4 m on both sides of each hurdle, and the profile returns to the
  // centreline by the end of the run. The hurdles must have been placed from the cursor before
  // this call, since Lay moves it.
  r.lateral = Lanes(std::move(centres), std::move(lanes), 4.0f, len);
  Lay(r);
  p_.hardness += 1.0f * static_cast<float>(n) * (1.0f + t);
}

void PlanWriter::Spinners(float t) {
  const int n = 1 + static_cast<int>(std::round(2.0f * t));
  const float spacing = 30.0f;
  const float len = spacing * static_cast<float>(n + 1);
  float side = rng_.Sign();
  // Up to t = 0.5 all spinners stand on one side and the route can keep one lane; above that the
  // sides alternate and it has to weave.
  const bool alternate = t > 0.5f;
  std::vector<float> centres, lanes;
  const Pose start = cur_;
  for (int i = 0; i < n; ++i) {
    const float c = spacing * static_cast<float>(i + 1);
    const float pivot = width_ * 0.5f + 0.5f;
    Hurdle h;
    h.kind = Hurdle::Kind::Spinner;
    h.base = {start.position + Dir(start.yaw) * c + Side(start.yaw) * (side * pivot), start.yaw};
    // On a 10 m road the pivot is 5.5 m off the centreline, just outside the edge, and the reach
    // is 4.8 m. That stops 0.7 m short of the centreline, while the route runs 2.3 m out on the
    // other side.
    h.armReach = pivot - 0.7f;
    h.size = {h.armReach, 0.8f, 0.6f};
    h.speed = Lerp(2.0f, 3.6f, t) * rng_.Sign();
    p_.hurdles.push_back(h);
    centres.push_back(c);
    lanes.push_back(-side * width_ * 0.23f);
    if (alternate) side = -side;
  }
  LayHurdleRun(len, std::move(centres), std::move(lanes), n, t);
}

void PlanWriter::Sliders(float t) {
  const int n = 2 + static_cast<int>(std::round(2.0f * t));
  const float spacing = 28.0f;
  const float len = spacing * static_cast<float>(n + 1);
  float side = rng_.Sign();
  std::vector<float> centres, lanes;
  const Pose start = cur_;
  for (int i = 0; i < n; ++i) {
    const float c = spacing * static_cast<float>(i + 1);
    Hurdle h;
    h.kind = Hurdle::Kind::Slider;
    h.size = {width_ * 0.2f, 1.3f, 2.2f};
    h.base = {start.position + Dir(start.yaw) * c + Side(start.yaw) * (side * width_ * 0.25f), start.yaw};
    // Keeps the slider on its own half. On a 10 m road it is 2 m wide and centred 2.5 m out, so an
    // amplitude of 1.35 brings its inner edge to 0.15 m from the centreline and its outer edge to
    // 4.85 m.
    h.amplitude = std::max(0.2f, width_ * 0.25f - h.size.x * 0.5f - 0.15f);
    h.period = Lerp(2.6f, 1.6f, t);
    h.phase = rng_.Range(0.0f, 2.0f * kPi);
    p_.hurdles.push_back(h);
    centres.push_back(c);
    lanes.push_back(-side * width_ * 0.24f);
    // The side changes by chance, so neighbouring sliders may share a side, unlike the strict
    // alternation of the slalom.
    if (rng_.Unit() < 0.5f) side = -side;
  }
  LayHurdleRun(len, std::move(centres), std::move(lanes), n, t);
}

void PlanWriter::Rollers(float t) {
  const int n = 4 + static_cast<int>(std::round(3.0f * t));
  const float wave = Lerp(22.0f, 16.0f, t);
  const float h = Lerp(0.3f, 0.5f, t);
  // Over the crests the road bends down: faster than this and the car takes
  // off from each one and lands nose first on the next.
  const float crest = 2.0f * kPi * kPi * h / (wave * wave);
  // Solves v^2 * crest = 0.8 * g, so a fifth of the car's weight stays on the road at each crest.
  // At t = 1 a 0.5 m wave every 16 m gives about 14.3 m/s, or 51 km/h; at t = 0 the result is
  // about 91 km/h and the clamp below makes it 90.
  const float floatSpeed = std::sqrt(0.8f * 9.81f / crest);
  Run r;
  r.length = wave * static_cast<float>(n);
  r.width = width_;
  r.rail = rail_;
  // The squared sine has one crest per `wave` and is zero at each trough, so a whole number of
  // waves starts and ends at road height.
  r.height = [h, wave](float s) {
    const float v = std::sin(kPi * s / wave);
    return h * v * v;
  };
  r.speedKmh = std::clamp(floatSpeed * 3.6f, 45.0f, 90.0f);
  r.routeStep = 3.0f;
  r.frameStep = 1.0f;
  Lay(r);
  Straight(10.0f);
  p_.hardness += static_cast<float>(n) * (1.0f + t) * 0.4f;
}

// The boost is marked on the straight and, through the `true` passed to Jump, on the kicker and
// the flight, but not on the landing. The fixed 2.0 of hardness comes on top of what the shared
// Jump adds for the gap.
void PlanWriter::NitroJump(float t) {
  Straight(15.0f);
  Straight(110.0f, 0.0f, true);
  JumpRequest q;
  q.kickerLength = 14.0f;
  q.kickerHeight = 1.6f;
  q.gap = Lerp(22.0f, 30.0f, t);
  q.slowest = 37.0f;
  q.fastest = 52.0f;
  q.allowHigherLanding = true;
  Jump(q, width_, true, 0.0f);
  Straight(12.0f);
  p_.hardness += 2.0f;
}

}  // namespace skyramp::track
