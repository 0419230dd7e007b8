/*
 * Asks GameServicesManager to sign in: at start only when the stored flag is 1, on a press
 * regardless of it. Without a manager nothing happens.
 */
#include "services/GameServicesEnabler.hpp"

#include "platform/device/SettingsStore.hpp"
#include "services/GameServicesManager.hpp"

namespace skyramp {

void GameServicesEnabler::Start() {
  if (SettingsStore::GetInt(GameServicesManager::kLoggedInKey, 0) == 1)
    if (GameServicesManager* g = GameServicesManager::Instance()) g->ServicesSignIn();
}

void GameServicesEnabler::signinbtn_click() {
  if (GameServicesManager* g = GameServicesManager::Instance()) g->ServicesSignIn();
}

}  // namespace skyramp
