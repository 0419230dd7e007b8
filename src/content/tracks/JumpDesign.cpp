#include "content/tracks/JumpDesign.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.hpp"

namespace skyramp::track {

namespace {

constexpr float kEdgeClearance = 0.35f;  // over the landing's edge at the slowest speed
constexpr float kEdgeCheck = 2.0f;       // metres past the edge where that is checked

// Height of the flight path `x` metres past the lip.
float FlightHeight(float slope, float speed, float x) {
  const float c = 1.0f / std::sqrt(1.0f + slope * slope);  // cos of the launch angle
  const float vx = speed * c;
  const float t = x / std::max(vx, 0.1f);
  return speed * slope * c * t - 0.5f * kGravity * t * t;
}

}  // namespace

float JumpShape::LandingHeight(float s) const {
  s = std::clamp(s, 0.0f, landingLength);
  return landingTop - landingSlope * (s - s * s / (2.0f * std::max(landingLength, 1.0f)));
}

float LandingDistance(const JumpShape& shape, float speed) {
  const float slope = shape.LipSlope();
  // The front face of the landing: a car below its top there hits it.
  if (FlightHeight(slope, speed, shape.gap) < shape.landingTop) return -1.0f;
  for (float s = 0.0f; s <= shape.landingLength; s += 0.05f)
    if (FlightHeight(slope, speed, shape.gap + s) <= shape.LandingHeight(s)) return shape.gap + s;
  return shape.gap + shape.landingLength + 1.0f;  // past the end: lands on the road beyond
}

JumpShape DesignJump(const JumpRequest& r) {
  JumpShape j;
  j.kickerLength = std::max(r.kickerLength, 1.0f);
  j.kickerHeight = std::max(r.kickerHeight, 0.0f);
  j.gap = std::max(r.gap, 1.0f);
  const float lip = j.LipSlope();
  // Grade of the flight path where the slowest car crosses the edge: the
  // landing starts about as steep as the car comes down there.
  const float x = j.gap + kEdgeCheck;
  const float dx = 0.5f;
  const float descent = (FlightHeight(lip, r.slowest, x) - FlightHeight(lip, r.slowest, x + dx)) / dx;
  j.landingSlope = std::clamp(descent, 0.08f, 0.32f);
  j.landingLength = 30.0f;
  for (int pass = 0; pass < 3; ++pass) {
    // The slowest car clears the edge by a margin.
    float top = FlightHeight(lip, r.slowest, x) - kEdgeClearance + j.landingSlope * kEdgeCheck;
    if (!r.allowHigherLanding) top = std::min(top, -0.3f);
    j.landingTop = top;
    // The fastest car still comes down on the ramp, well before its end.
    float far = j.gap;
    for (float s = 0.0f; s < 400.0f; s += 0.1f) {
      const float ramp = j.landingTop - j.landingSlope * s;  // as if the ramp went on
      if (FlightHeight(lip, r.fastest, j.gap + s) <= ramp) {
        far = s;
        break;
      }
    }
    j.landingLength = std::max(24.0f, far * 1.35f + 10.0f);
  }
  return j;
}

}  // namespace skyramp::track
