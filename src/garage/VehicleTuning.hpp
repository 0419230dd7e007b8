#pragma once
// The per-car stat model: for each stat a bar value (the garage's bar fill,
// 0..1), a physical value (what the car-physics controller is given), an
// upgrade level (1..4) and a bar step (what one upgrade adds to the bar).
// All of it lives in DataCentre; this is the one place that knows which
// arrays belong to which stat and what an upgrade does to them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace skyramp {

enum class Stat { Speed, Accel, Brakes, Nitro, Hand };

// The DataCentre arrays of one stat.
struct StatTables {
  std::array<float, 10>* bar;
  std::array<int32_t, 10>* physical;
  std::array<int32_t, 10>* level;
  std::array<float, 10>* step;
};

namespace tuning {

inline constexpr int kCarCount = 10;       // entries in every per-car table
inline constexpr int kBrowsableCars = 9;   // the garage shows cars 0..8
inline constexpr int kTopLevel = 4;        // reached after three upgrades
inline constexpr int32_t kUpgradeCost = 500;
inline constexpr int32_t kCoinPhysicalGain = 10;  // speed and acceleration only
inline constexpr int kUpgradesToFull = kTopLevel - 1;

StatTables TablesOf(Stat stat);

constexpr bool IsCar(int car) { return car >= 0 && car < kCarCount; }

// Whether a coin upgrade of this stat also raises its physical value.
constexpr bool CoinUpgradeRaisesPhysical(Stat stat) { return stat == Stat::Speed || stat == Stat::Accel; }

// The level of a stat for a car; nullopt for a car index out of range.
std::optional<int32_t> LevelOf(Stat stat, int car);

// Below the top level (the gating components' test). False for a bad index.
bool CanUpgrade(Stat stat, int car);

// step[i] = (1 - bar[i]) / 3 for every car: three steps fill the bar.
void DeriveSteps(Stat stat);
// The four upgradeable stats in the order the garage derives them.
inline constexpr std::array<Stat, 4> kDerivationOrder{Stat::Accel, Stat::Speed, Stat::Nitro, Stat::Hand};

// One upgrade step: bar += step, level + 1, and for a coin upgrade of speed
// or acceleration physical += 10. Returns false and changes nothing at the
// top level or for a bad car index.
bool ApplyUpgrade(Stat stat, int car, bool paidWithCoins);

}  // namespace tuning
}  // namespace skyramp
