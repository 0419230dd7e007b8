#include "platform/vehicle/Autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace skyramp {

namespace {

constexpr float kPlanHorizon = 220.0f;  // m of route the speed planner looks at
constexpr int kSearchBack = 1;
constexpr int kSearchAhead = 6;
constexpr float kOffHeading = 0.4f;     // rad off the look-ahead point before the bot slows to turn back
constexpr float kTurnBackSpeed = 5.0f;  // m/s
constexpr float kStuckSpeed = 0.5f;     // m/s: slower than this with the gas down counts as stuck
constexpr float kStuckTime = 1.5f;      // s
constexpr float kReverseTime = 1.2f;    // s of backing out

// Closest point on segment a-b to p, as a fraction of the segment.
float ClosestFraction(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  return len2 > 1e-9f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

bool MostlyLevel(const glm::vec3& d) {
  const float len = glm::length(d);
  return len > 1e-4f && std::fabs(d.y) / len < 0.25f;
}

}  // namespace

void Autopilot::SetRoute(const std::vector<glm::vec3>& points, const std::vector<float>& speedsKmh) {
  route.clear();
  for (std::size_t i = 0; i < points.size(); ++i)
    route.push_back({points[i], i < speedsKmh.size() ? speedsKmh[i] : 0.0f, false});
  cumulative_.clear();
  segment_ = 0;
  finished_ = false;
}

float Autopilot::routeLength() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

void Autopilot::OnEnable() {
  car_ = gameObject().GetComponent<VehicleController>();
  if (!car_) log::Warn("autopilot on '{}' needs a VehicleController on the same object", gameObject().name());
  cumulative_.clear();
  finished_ = false;
  stuckFor_ = 0.0f;
  reverseFor_ = 0.0f;
}

void Autopilot::OnDisable() { OnScreenControls::ClearAll(); }

void Autopilot::Locate(const glm::vec3& p) {
  const int n = static_cast<int>(route.size());
  bool fresh = false;
  if (cumulative_.size() != route.size()) {
    cumulative_.assign(route.size(), 0.0f);
    for (int i = 1; i < n; ++i)
      cumulative_[static_cast<std::size_t>(i)] =
          cumulative_[static_cast<std::size_t>(i - 1)] +
          glm::length(route[static_cast<std::size_t>(i)].position - route[static_cast<std::size_t>(i - 1)].position);
    fresh = true;
  }
  // The first time, anywhere on the route; then only near where the car was,
  // so that a route crossing itself (a loop) is followed in order.
  const int lo = fresh ? 0 : std::max(0, segment_ - kSearchBack);
  const int hi = fresh ? n - 2 : std::min(n - 2, segment_ + kSearchAhead);
  float best = std::numeric_limits<float>::max();
  for (int i = lo; i <= hi; ++i) {
    const glm::vec3& a = route[static_cast<std::size_t>(i)].position;
    const glm::vec3& b = route[static_cast<std::size_t>(i + 1)].position;
    const float f = ClosestFraction(a, b, p);
    const glm::vec3 q = a + (b - a) * f;
    const float d = glm::dot(p - q, p - q);
    if (d < best) {
      best = d;
      segment_ = i;
      along_ = cumulative_[static_cast<std::size_t>(i)] + f * glm::length(b - a);
    }
  }
}

glm::vec3 Autopilot::PointAt(float distance) const {
  const std::size_t n = route.size();
  if (distance <= 0.0f) return route.front().position;
  if (distance >= cumulative_.back()) {
    // Past the end: keep going the way the last segment points.
    const glm::vec3 dir = route[n - 1].position - route[n - 2].position;
    const float len = glm::length(dir);
    return route[n - 1].position + (len > 1e-4f ? dir / len : glm::vec3(0, 0, 1)) * (distance - cumulative_.back());
  }
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  const std::size_t i = static_cast<std::size_t>(std::distance(cumulative_.begin(), it)) - 1;
  const float seg = cumulative_[i + 1] - cumulative_[i];
  const float f = seg > 1e-6f ? (distance - cumulative_[i]) / seg : 0.0f;
  return route[i].position + (route[i + 1].position - route[i].position) * f;
}

float Autopilot::PlanSpeed(float capMs) const {
  float v = capMs;
  const std::size_t n = route.size();
  for (std::size_t j = static_cast<std::size_t>(segment_) + 1; j < n; ++j) {
    const float dist = cumulative_[j] - along_;
    if (dist > kPlanHorizon) break;
    float limit = std::numeric_limits<float>::max();
    if (route[j].speedKmh > 0.0f) limit = route[j].speedKmh / kKmh;
    if (j + 1 < n) {
      // Turns count only on level road: a loop or a ramp bends upwards, not sideways.
      const glm::vec3 a = route[j].position - route[j - 1].position;
      const glm::vec3 b = route[j + 1].position - route[j].position;
      if (MostlyLevel(a) && MostlyLevel(b)) {
        const glm::vec2 ah = glm::normalize(glm::vec2(a.x, a.z));
        const glm::vec2 bh = glm::normalize(glm::vec2(b.x, b.z));
        const float angle = std::acos(std::clamp(glm::dot(ah, bh), -1.0f, 1.0f));
        if (angle > 0.02f) {
          const float radius = 0.5f * (glm::length(a) + glm::length(b)) / angle;
          limit = std::min(limit, std::sqrt(cornerAccel * radius));
        }
      }
    }
    if (brakeAtEnd && j + 1 == n) limit = 0.0f;
    if (limit == std::numeric_limits<float>::max()) continue;
    v = std::min(v, std::sqrt(limit * limit + 2.0f * planBrake * std::max(dist, 0.0f)));
  }
  return v;
}

void Autopilot::Drive(float throttle, float brake, float steer, bool nitro) {
  auto set = [](OnScreenControl c, float amount) {
    if (amount > 0.0f) {
      OnScreenControls::Press(c, amount);
    } else {
      OnScreenControls::Release(c);
    }
  };
  set(OnScreenControl::Gas, throttle);
  set(OnScreenControl::Brake, brake);
  set(OnScreenControl::Nitro, nitro ? 1.0f : 0.0f);
  if (OnScreenControls::controlType() == ControlType::SteeringWheel) {
    OnScreenControls::SetWheel(steer);
    OnScreenControls::Release(OnScreenControl::Left);
    OnScreenControls::Release(OnScreenControl::Right);
  } else {
    set(OnScreenControl::Left, std::max(0.0f, -steer));
    set(OnScreenControl::Right, std::max(0.0f, steer));
    OnScreenControls::Release(OnScreenControl::Wheel);
  }
}

void Autopilot::Update() {
  if (!car_) car_ = gameObject().GetComponent<VehicleController>();
  if (!car_ || route.size() < 2) return;
  VehicleController& car = *car_;
  const Transform& t = car.transform();
  const glm::vec3 pos = t.position();
  Locate(pos);

  if (along_ >= routeLength() - 1.0f) finished_ = true;
  if (finished_) {
    // Brake to a stop, then let go: a held brake would reverse.
    targetKmh_ = 0.0f;
    Drive(0.0f, brakeAtEnd && car.forwardSpeedKmh() > 1.0f ? 1.0f : 0.0f, 0.0f, false);
    return;
  }

  const float speed = car.forwardSpeedKmh() / kKmh;
  const float lookAhead = std::max(lookAheadMin, std::fabs(speed) * lookAheadTime);
  const glm::vec3 local = glm::inverse(t.rotation()) * (PointAt(along_ + lookAhead) - pos);
  // Pure pursuit: the arc through the look-ahead point, as a steering angle
  // (positive turns towards +X, the driver's right).
  const float d2 = std::max(glm::dot(local, local), 1.0f);
  const float angle = std::atan(2.0f * local.x / d2 * car.wheelbase());
  const float lock = glm::radians(std::max(car.maxSteerAngleAt(std::fabs(speed) * kKmh), 0.5f));
  // In the air the wheels do nothing but set the heading of the landing: straight.
  const bool airborne = car.wheelsOnGround() == 0;
  const float steer = airborne ? 0.0f : std::clamp(angle / lock, -1.0f, 1.0f);
  // Pointing well away from the route (after a knock): slow down to turn
  // back instead of driving off the edge at speed.
  const float headingError = std::fabs(std::atan2(local.x, local.z));

  const bool nitroHere = route[static_cast<std::size_t>(segment_)].nitro;
  // On a nitro stretch the car is about to be boosted: plan for the boosted top
  // speed, or the planner would never see a reason to press the button.
  const float capKmh = nitroHere ? std::max(car.maxSpeed, car.nitroMaxSpeed) : car.maxSpeed;
  const float cap = std::max(capKmh, 0.0f) / kKmh;
  float target = PlanSpeed(cap);
  if (!airborne && headingError > kOffHeading)
    target = std::min(target, std::max(kTurnBackSpeed, target * (1.0f - (headingError - kOffHeading))));
  targetKmh_ = target * kKmh;

  // Pinned against something with the gas down: back out a little, steering
  // the other way, then try again.
  if (reverseFor_ > 0.0f) {
    reverseFor_ -= Time::deltaTime();
    Drive(0.0f, 1.0f, -steer, false);
    return;
  }
  stuckFor_ = (!airborne && std::fabs(speed) < kStuckSpeed && target > 3.0f) ? stuckFor_ + Time::deltaTime() : 0.0f;
  if (stuckFor_ > kStuckTime) {
    stuckFor_ = 0.0f;
    reverseFor_ = kReverseTime;
  }

  const float error = target - speed;
  float throttle = 0.0f, brake = 0.0f;
  if (target >= cap - 0.05f || error > 2.0f) {
    throttle = 1.0f;
  } else if (error > 0.0f) {
    throttle = std::clamp(0.3f + error * 0.35f, 0.0f, 1.0f);
  } else if (error < -0.3f) {
    brake = std::clamp(-error / 1.5f, 0.2f, 1.0f);
  }
  Drive(throttle, brake, steer, nitroHere && error > 0.5f);
}

}  // namespace skyramp
