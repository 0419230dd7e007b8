#pragma once
// Gating of the upgrade buttons: every frame the button on the same object is
// interactable exactly while its stat is below the top level for the car on
// show (DataCentre::CurrentVehicleinSelection).
#include "garage/VehicleTuning.hpp"
#include "platform/core/Component.hpp"

namespace skyramp {

class UpgradeButtonChecking : public Component {
 public:
  explicit UpgradeButtonChecking(Stat stat) : stat_(stat) {}
  Stat stat() const { return stat_; }

 protected:
  void Update() override;

 private:
  Stat stat_;
};

class SpeedButtonChecking : public UpgradeButtonChecking {
 public:
  SpeedButtonChecking() : UpgradeButtonChecking(Stat::Speed) {}
};
class AccelButtonChecking : public UpgradeButtonChecking {
 public:
  AccelButtonChecking() : UpgradeButtonChecking(Stat::Accel) {}
};
class NitroButtonChecking : public UpgradeButtonChecking {
 public:
  NitroButtonChecking() : UpgradeButtonChecking(Stat::Nitro) {}
};
class HandButtonChecking : public UpgradeButtonChecking {
 public:
  HandButtonChecking() : UpgradeButtonChecking(Stat::Hand) {}
};

}  // namespace skyramp
