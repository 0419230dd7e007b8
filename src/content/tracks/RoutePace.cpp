/*
 * Estimates how long a car needs for a route by giving each point a speed limit, lowering the
 * limits backwards for braking, then driving forwards under them and adding up time and length.
 */
#include "content/tracks/RoutePace.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/MathUtil.hpp"

namespace skyramp::track {

namespace {

// Level here means within about 14.5 degrees of flat. Rejecting very short steps also keeps the
// caller from normalising a zero vector.
bool MostlyLevel(const glm::vec3& d) {
  const float len = glm::length(d);
  return len > 1e-4f && std::fabs(d.y) / len < 0.25f;
}

}  // namespace

PaceResult EstimatePace(const std::vector<RoutePoint>& route, const PaceModel& m) {
  PaceResult out;
  const std::size_t n = route.size();
  if (n < 2) return out;

  // The highest speed allowed at each point: turns, targets, the cap.
  std::vector<float> limit(n, std::numeric_limits<float>::max());
  for (std::size_t j = 0; j < n; ++j) {
    // The point after a boosted one is reached at boosted speed, so it gets the higher cap too.
    const bool nitro = route[j].nitro || (j > 0 && route[j - 1].nitro);
    float v = nitro ? m.nitroSpeed : m.topSpeed;
    if (route[j].speedKmh > 0.0f) v = std::min(v, route[j].speedKmh / 3.6f);
    if (j > 0 && j + 1 < n) {
      const glm::vec3 a = route[j].position - route[j - 1].position;
      const glm::vec3 b = route[j + 1].position - route[j].position;
      if (MostlyLevel(a) && MostlyLevel(b)) {
        const glm::vec2 ah = glm::normalize(glm::vec2(a.x, a.z));
        const glm::vec2 bh = glm::normalize(glm::vec2(b.x, b.z));
        const float angle = std::acos(std::clamp(glm::dot(ah, bh), -1.0f, 1.0f));
        // Radius is the mean step length over the angle: two 5 m steps meeting at 0.1 rad give 50
        // m.
        if (angle > 0.02f) v = std::min(v, std::sqrt(m.cornerAccel * 0.5f * (glm::length(a) + glm::length(b)) / angle));
      }
    }
    limit[j] = v;
  }
  limit[n - 1] = 0.0f;
  // Braking ahead of each limit.
  for (std::size_t j = n - 1; j-- > 0;) {
    const float ds = glm::length(route[j + 1].position - route[j].position);
    limit[j] = std::min(limit[j], std::sqrt(limit[j + 1] * limit[j + 1] + 2.0f * m.brake * ds));
  }
  // Accelerating from a standing start.
  float v = 0.0f;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const glm::vec3 d = route[j + 1].position - route[j].position;
    const float ds = glm::length(d);
    if (ds < 1e-4f) continue;
    const float a = (route[j].nitro ? m.nitroAccel : m.accel) - m.airDrag * v * v - kGravity * d.y / ds;
    // The floor of 1 keeps the root real and the car moving on climbs too steep for its engine.
    float next = std::sqrt(std::max(v * v + 2.0f * a * ds, 1.0f));
    next = std::min(next, limit[j + 1] > 0.0f ? limit[j + 1] : next);
    const float avg = std::max(0.5f * (v + next), 1.0f);
    out.seconds += ds / avg;
    if (route[j].nitro) out.nitroSeconds += ds / avg;
    out.length += ds;
    v = next;
  }
  return out;
}

}  // namespace skyramp::track
