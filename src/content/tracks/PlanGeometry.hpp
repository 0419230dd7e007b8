#pragma once
// Headings on the ground plane, shared by the plan writer and its features.
#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace skyramp::track {

// The unit vector of heading `yaw` (0 looks along +Z), and the one to its right.
inline glm::vec3 Dir(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
inline glm::vec3 Side(float yaw) { return {std::cos(yaw), 0.0f, -std::sin(yaw)}; }  // the cursor's +X

// `t` is clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace skyramp::track
