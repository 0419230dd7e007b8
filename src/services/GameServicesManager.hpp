#pragma once
// The game-services connection: sign-in (after checking that the services
// app is installed, offering to install it when not), the total score on one
// leaderboard, 23 achievement slots, and the platform's own screens. Every
// operation but sign-in does nothing while the player is signed out.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "menus/Singleton.hpp"
#include "platform/kits/NativeDialogKit.hpp"

namespace skyramp {

class GameServicesManager : public Singleton<GameServicesManager> {
 public:
  static constexpr const char* kLoggedInKey = "ServicesLoggedIn";

  // The registered manager; when none is, the first active one found in the
  // loaded scenes is registered (and kept across loads). nullptr when none.
  static GameServicesManager* Instance();

  // Configuration (from GameConfig::Active() when made).
  std::string LeaderboardID;
  std::array<std::string, 23> AchievementIDs;  // slot N is entry N - 1
  std::string servicesAppPackage;
  std::string servicesAppPageLink;

  GameServicesManager();

  void ServicesSignIn();
  void postScore(int32_t score);
  void ShowLeaderboard();
  void ShowAchievement();
  void UnlockAchievment01();
  void UnlockAchievment02();
  void UnlockAchievment03();
  void UnlockAchievment04();
  void UnlockAchievment05();
  void UnlockAchievment06();
  void UnlockAchievment07();
  void UnlockAchievment08();
  void UnlockAchievment09();
  void UnlockAchievment10();
  void UnlockAchievment11();
  void UnlockAchievment12();
  void UnlockAchievment13();
  void UnlockAchievment14();
  void UnlockAchievment15();
  void UnlockAchievment16();
  void UnlockAchievment17();
  void UnlockAchievment18();
  void UnlockAchievment19();
  void UnlockAchievment20();
  void UnlockAchievment21();
  void UnlockAchievment22();
  void UnlockAchievment23();
  bool IsAppInstalled(const std::string& packageId);
  void OnDialogPopUp();
  void OnDialogPopupComplete(DialogResult result);

  // The unlock operations by slot (1..23); other slots do nothing.
  void UnlockAchievement(int slot);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  static bool SignedIn();

  std::weak_ptr<NativeDialogKit> dialog_;
  std::uint64_t dialogHandler_ = 0;
};

}  // namespace skyramp
