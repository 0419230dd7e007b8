#pragma once
// The headless runner's fixed step, which the tests step their engines by.
namespace skyramp::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace skyramp::testing
