/*
 * Both ranges draw from one shared generator, so an extra call shifts later results.
 */
#include "platform/core/Random.hpp"

#include <random>

namespace skyramp {

namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 g{std::random_device{}()};
  return g;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Both ends are inclusive here, so Range(0, 3) gives 0 to 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Gen());
}

float Random::Range(float min, float max) {
  // Negated so a NaN bound also returns min.
  if (!(max > min)) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(Gen());
}

}  // namespace skyramp
