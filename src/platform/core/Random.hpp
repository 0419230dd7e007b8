#pragma once
// The game's random numbers: one seedable generator for the process, so a
// test or an automation run can be repeated exactly.
#include <cstdint>

namespace skyramp {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [min, max].
  static float Range(float min, float max);
};

}  // namespace skyramp
