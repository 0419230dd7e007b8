#pragma once
// Small maths shared by the engine and the game.
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

namespace skyramp {

inline constexpr float kPi = glm::pi<float>();
inline constexpr float kKmh = 3.6f;  // km/h in one m/s
inline constexpr float kGravity = 9.81f;  // m/s², the physics world's pull

// No component is NaN or infinite.
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace skyramp
