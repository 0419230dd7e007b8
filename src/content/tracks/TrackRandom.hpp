#pragma once
// The planner's own random numbers: splitmix64 with integer-only draws, so a
// level comes out the same on every machine and standard library (the std
// distributions are free to differ between implementations).
#include <cstdint>

namespace skyramp::track {

class TrackRandom {
 public:
  explicit TrackRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // Uniform in [0, n); 0 when n <= 0.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  float Sign() { return (Next() & 1u) ? 1.0f : -1.0f; }

  // A seed for one level of one environment, far from its neighbours'.
  static std::uint64_t LevelSeed(int environment, int level, std::uint64_t salt = 0) {
    TrackRandom r(0x5EED0000ull + static_cast<std::uint64_t>(environment) * 1000003ull +
                  static_cast<std::uint64_t>(level) * 7919ull + salt * 104729ull);
    return r.Next();
  }

 private:
  std::uint64_t state_;
};

}  // namespace skyramp::track
