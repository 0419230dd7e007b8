/*
 * Reaches each stat's four parallel arrays through pointers, so a single body of level check, step
 * derivation and upgrade serves every stat. ApplyUpgrade adds the step that DeriveSteps stored
 * earlier, so the steps have to be derived first, and from bars that have not been upgraded yet.
 */
#include "garage/VehicleTuning.hpp"

#include <algorithm>
#include <limits>

#include "state/DataCentre.hpp"

namespace skyramp::tuning {

StatTables TablesOf(Stat stat) {
  using DC = DataCentre;
  switch (stat) {
    case Stat::Speed: return {&DC::Car_SPEED, &DC::Car_SPEED_ORIGNAL, &DC::Car_SPEED_LEVEL, &DC::SPEED_IMPOV_DECIMAL};
    case Stat::Accel: return {&DC::Car_ACCEL, &DC::Car_ACCEL_ORIGNAL, &DC::Car_ACCEL_LEVEL, &DC::ACCEL_IMPOV_DECIMAL};
    case Stat::Brakes:
      return {&DC::Car_BRAKES, &DC::Car_BRAKES_ORIGNAL, &DC::Car_BRAKES_LEVEL, &DC::BRAKES_IMPOV_DECIMAL};
    case Stat::Nitro: return {&DC::Car_NITRO, &DC::Car_NITRO_ORIGNAL, &DC::Car_NITRO_LEVEL, &DC::NITRO_IMPOV_DECIMAL};
    case Stat::Hand: return {&DC::Car_HAND, &DC::Car_HAND_ORIGNAL, &DC::Car_HAND_LEVEL, &DC::HAND_IMPOV_DECIMAL};
  }
  // Reached only by a value outside the enum; it gets the speed tables, so callers never hold null
  // pointers.
  return {&DC::Car_SPEED, &DC::Car_SPEED_ORIGNAL, &DC::Car_SPEED_LEVEL, &DC::SPEED_IMPOV_DECIMAL};
}

std::optional<int32_t> LevelOf(Stat stat, int car) {
  if (!IsCar(car)) return std::nullopt;
  return (*TablesOf(stat).level)[static_cast<std::size_t>(car)];
}

bool CanUpgrade(Stat stat, int car) {
  const auto level = LevelOf(stat, car);
  return level && *level < kTopLevel;
}

// A bar of 0.4 gives a step of 0.2, so three upgrades go 0.6, 0.8, 1.0. Deriving again after the
// first would give about 0.133 and leave the bar short of full at level 4.
void DeriveSteps(Stat stat) {
  const StatTables t = TablesOf(stat);
  for (std::size_t i = 0; i < t.bar->size(); ++i) (*t.step)[i] = (1.0f - (*t.bar)[i]) / static_cast<float>(kUpgradesToFull);
}

bool ApplyUpgrade(Stat stat, int car, bool paidWithCoins) {
  if (!CanUpgrade(stat, car)) return false;
  const StatTables t = TablesOf(stat);
  // CanUpgrade has already rejected negative and too large indices, so the cast cannot wrap.
  const auto i = static_cast<std::size_t>(car);
  (*t.bar)[i] += (*t.step)[i];
  (*t.level)[i] += 1;
  if (paidWithCoins && CoinUpgradeRaisesPhysical(stat)) {
    // A damaged save may hold any value; the sum is held inside 32 bits.
    const int64_t raised = int64_t{(*t.physical)[i]} + kCoinPhysicalGain;
    (*t.physical)[i] = static_cast<int32_t>(std::min<int64_t>(raised, std::numeric_limits<int32_t>::max()));
  }
  return true;
}

}  // namespace skyramp::tuning
