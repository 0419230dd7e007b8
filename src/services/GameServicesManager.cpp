/*
 * Connects the game to the platform's game services for sign-in, scores, the leaderboard and
 * achievements. ServicesSignIn first looks for the services app, then either offers to install it
 * or authenticates and records a success under kLoggedInKey, which GameServicesEnabler reads at
 * start. Reporting and display calls do nothing while the player is signed out. Ids are copied
 * from the active configuration on construction, and the install dialog answers through a handler
 * registered from OnEnable to OnDisable.
 */
#include "services/GameServicesManager.hpp"

#include <exception>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/device/SettingsStore.hpp"
#include "platform/kits/Kits.hpp"

namespace skyramp {

namespace {

constexpr const char* kInstallTitle = "Play Games needed";
constexpr const char* kInstallMessage =
    "Achievements and the leaderboard need the Play Games app. Would you like to install it now?";

// How the report callbacks name a slot in their log lines.
const char* Ordinal(int slot) {
  switch (slot) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    case 4: return "4th";
    default: return "5th";
  }
}

}  // namespace

GameServicesManager::GameServicesManager() {
  const GameConfig& c = GameConfig::Active();
  LeaderboardID = c.leaderboardId;
  // The loop runs to the size of AchievementIDs, so the configured list needs at least that many
  // entries.
  for (std::size_t i = 0; i < AchievementIDs.size(); ++i) AchievementIDs[i] = c.achievements[i].id;
  servicesAppPackage = c.servicesAppPackage;
  servicesAppPageLink = c.servicesAppPageLink;
}

GameServicesManager* GameServicesManager::Instance() {
  if (GameServicesManager* g = Singleton<GameServicesManager>::Instance()) return g;
  if (!Engine::Exists()) return nullptr;
  GameServicesManager* found = Engine::Get().FindObjectOfType<GameServicesManager>();
  // Registers a manager whose own Awake may not have run yet. This path does not write the
  // kLoggedInKey default, so a reader should bring its own, as GameServicesEnabler does with 0.
  if (found && !found->gameObject().pendingDestroy()) found->SingletonAwake();
  return Singleton<GameServicesManager>::Instance();
}

void GameServicesManager::Awake() {
  SingletonAwake();
  // Whether or not this copy stays.
  if (!SettingsStore::HasKey(kLoggedInKey)) {
    // Written only when the key is missing; doing it on every start would wipe out the record of
    // an earlier sign-in.
    SettingsStore::SetInt(kLoggedInKey, 0);
    SettingsStore::Save();
  }
}

void GameServicesManager::Start() { Kits::gameServices().Activate(); }

void GameServicesManager::OnEnable() {
  auto dialog = Kits::nativeDialogHandle();
  // The handler goes through a Ref and asks for the object when the answer arrives, so an answer
  // for a manager that no longer exists is dropped.
  Ref<GameServicesManager> self(this);
  dialogHandler_ = dialog->onComplete.Add([self](DialogResult r) {
    if (GameServicesManager* g = self.get()) g->OnDialogPopupComplete(r);
  });
  dialog_ = dialog;
}

void GameServicesManager::OnDisable() {
  // If the dialog is already gone, lock gives nothing and there is no handler left to remove.
  if (auto dialog = dialog_.lock()) dialog->onComplete.Remove(dialogHandler_);
  dialog_.reset();
  dialogHandler_ = 0;
}

bool GameServicesManager::SignedIn() { return Kits::gameServices().IsAuthenticated(); }

void GameServicesManager::ServicesSignIn() {
  // Without the app the attempt ends at the dialog. Nothing here retries after an install, so the
  // player has to ask for sign-in again.
  if (!IsAppInstalled(servicesAppPackage)) {
    OnDialogPopUp();
    return;
  }
  GameServicesKit& services = Kits::gameServices();
  services.Activate();
  // The callback captures nothing from this manager, so it does not depend on the manager still
  // existing when the answer comes. A failure leaves kLoggedInKey unchanged, so an earlier success
  // still leads to an attempt at the next start.
  services.Authenticate([](bool success) {
    if (!success) {
      log::Debug("Login Failed");
      return;
    }
    SettingsStore::SetInt(kLoggedInKey, 1);
    SettingsStore::Save();
    Kits::gameServices().SetNoticePosition(NoticePosition::Bottom);
  });
}

void GameServicesManager::postScore(int32_t score) {
  // A score posted while signed out is dropped, not kept for later.
  if (!SignedIn()) return;
  Kits::gameServices().ReportScore(int64_t{score}, LeaderboardID, [](bool success) {
    if (success)
      log::Debug("Score post Success");
    else
      log::Debug("Score post Failed");
  });
}

void GameServicesManager::ShowLeaderboard() {
  if (!SignedIn()) return;
  log::Debug("learderboard");
  Kits::gameServices().ShowLeaderboardUI(LeaderboardID);
}

void GameServicesManager::ShowAchievement() {
  if (!SignedIn()) return;
  log::Debug("Achievements");
  Kits::gameServices().ShowAchievementsUI();
}

void GameServicesManager::UnlockAchievement(int slot) {
  // Slots count from 1, so slot 23 reads AchievementIDs[22]. The range is tested before the index
  // is formed, and a slot outside it is ignored without a log line.
  if (slot < 1 || slot > static_cast<int>(AchievementIDs.size()) || !SignedIn()) return;
  Kits::gameServices().ReportProgress(AchievementIDs[static_cast<std::size_t>(slot - 1)], 100.0, [slot](bool success) {
    log::Debug("{} achievement {}", Ordinal(slot), success ? "Success" : "Failed");
  });
}

void GameServicesManager::UnlockAchievment01() { UnlockAchievement(1); }
void GameServicesManager::UnlockAchievment02() { UnlockAchievement(2); }
void GameServicesManager::UnlockAchievment03() { UnlockAchievement(3); }
void GameServicesManager::UnlockAchievment04() { UnlockAchievement(4); }
void GameServicesManager::UnlockAchievment05() { UnlockAchievement(5); }
void GameServicesManager::UnlockAchievment06() { UnlockAchievement(6); }
void GameServicesManager::UnlockAchievment07() { UnlockAchievement(7); }
void GameServicesManager::UnlockAchievment08() { UnlockAchievement(8); }
void GameServicesManager::UnlockAchievment09() { UnlockAchievement(9); }
void GameServicesManager::UnlockAchievment10() { UnlockAchievement(10); }
void GameServicesManager::UnlockAchievment11() { UnlockAchievement(11); }
void GameServicesManager::UnlockAchievment12() { UnlockAchievement(12); }
void GameServicesManager::UnlockAchievment13() { UnlockAchievement(13); }
void GameServicesManager::UnlockAchievment14() { UnlockAchievement(14); }
void GameServicesManager::UnlockAchievment15() { UnlockAchievement(15); }
void GameServicesManager::UnlockAchievment16() { UnlockAchievement(16); }
void GameServicesManager::UnlockAchievment17() { UnlockAchievement(17); }
void GameServicesManager::UnlockAchievment18() { UnlockAchievement(18); }
void GameServicesManager::UnlockAchievment19() { UnlockAchievement(19); }
void GameServicesManager::UnlockAchievment20() { UnlockAchievement(20); }
void GameServicesManager::UnlockAchievment21() { UnlockAchievement(21); }
void GameServicesManager::UnlockAchievment22() { UnlockAchievement(22); }
void GameServicesManager::UnlockAchievment23() { UnlockAchievement(23); }

bool GameServicesManager::IsAppInstalled(const std::string& packageId) {
  log::Debug(" ********LaunchOtherApp ");
  // A query that throws a standard exception counts as not installed, which leads ServicesSignIn
  // to the install dialog.
  try {
    return Kits::packageQuery().HasLaunchIntent(packageId);
  } catch (const std::exception& e) {
    log::Debug("exception{}", e.what());
    return false;
  }
}

void GameServicesManager::OnDialogPopUp() {
  // The link comes from our own configuration, which accepts https links only;
  // the dialog checks it again before opening it.
  Kits::nativeDialog().Show(kInstallTitle, kInstallMessage, servicesAppPageLink);
}

// Only logs the choice: the link was handed to the dialog in OnDialogPopUp, and opening it is the
// dialog's work.
void GameServicesManager::OnDialogPopupComplete(DialogResult result) {
  if (result == DialogResult::Yes)
    log::Debug("Yes button pressed");
  else
    log::Debug("No button pressed");
}

}  // namespace skyramp
