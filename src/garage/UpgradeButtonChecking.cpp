/*
 * Asks the tuning rules anew each frame, so the button follows both browsing to another car and
 * upgrades.
 */
#include "garage/UpgradeButtonChecking.hpp"

#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

void UpgradeButtonChecking::Update() {
  if (Button* button = gameObject().GetComponent<Button>())
    button->interactable = tuning::CanUpgrade(stat_, DataCentre::CurrentVehicleinSelection);
}

}  // namespace skyramp
