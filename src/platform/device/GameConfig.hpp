#pragma once
// The game's configuration, read from assets/config/game.json: the banner
// release date, the ad placements, the second ad network's game id, store
// links, the game-services ids, the analytics keys and the local stand-ins'
// switches.
//
// Every value has a default (the values below), so a missing or damaged file,
// or one bad entry, costs a warning and that value only. Secrets are `Secret`
// and print as "***"; the loader never echoes them.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Secret.hpp"

namespace skyramp {

inline constexpr int kAchievementSlots = 23;

struct AchievementConfig {
  std::string name;
  std::string id;
};

struct GameConfig {
  // Banners and promotion icons wait for local midnight of this date.
  int releaseDay = 1;
  int releaseMonth = 1;
  int releaseYear = 2024;

  // The first ad network's placements, by name.
  std::string bannerPlacement = "Banner Ad";
  std::string banner02Placement = "Banner Ad 02";
  std::string bannerRectPlacement = "Banner Ad Rect";
  std::string interstitialPlacement = "Interstitial Ad";
  std::string rewardedPlacement = "Rewarded Ad";

  // The second ad network: game id (digits) and its two placements.
  std::string secondNetworkGameId = "4412870";
  std::string secondDefaultPlacement = "video";
  std::string secondRewardedPlacement = "rewardedVideo";

  // Store and web links; only https links are accepted.
  std::string gamePageLink = "https://play.google.com/store/apps/details?id=com.skyramp.carstunts";
  std::string developerPageLink = "https://play.google.com/store/apps/dev?id=5700313618786177705";
  std::string servicesAppPageLink = "https://play.google.com/store/apps/details?id=com.google.android.play.games";
  std::array<std::string, 3> promotionLinks{
      "https://play.google.com/store/apps/details?id=com.skyramp.monstertruck",
      "https://play.google.com/store/apps/details?id=com.skyramp.citydrift",
      "https://play.google.com/store/apps/details?id=com.skyramp.offroad"};

  // Game services.
  std::string servicesAppPackage = "com.google.android.play.games";
  std::string leaderboardId = "leaderboard_best_score";
  std::array<AchievementConfig, kAchievementSlots> achievements = DefaultAchievements();

  // Analytics.
  Secret analyticsGameKey;
  Secret analyticsSecretKey;
  bool developerKeys = false;  // test keys: events go to the sandbox, ads are test ads

  // The local stand-ins' switches.
  bool servicesAppMissing = false;
  bool reviewRequestFails = false;
  bool reviewLaunchFails = false;

  static std::array<AchievementConfig, kAchievementSlots> DefaultAchievements();

  // The configuration in use (the defaults until SetActive).
  static const GameConfig& Active();
  static void SetActive(GameConfig config);
};

// Reads a configuration file. Never fails: problems are logged as warnings
// and the affected values keep their defaults. At start-up:
//   GameConfig::SetActive(LoadGameConfig(FindGameConfigFile()));
// (an empty path, when no file was found, gives the defaults too).
GameConfig LoadGameConfig(const std::filesystem::path& path);
// The same for text already in memory; `source` names it in the warnings.
GameConfig ParseGameConfig(std::string_view text, std::string_view source);

// The usual place of the file: assets/config/game.json under the working
// folder or under one of the executable's parent folders. Empty when none.
std::filesystem::path FindGameConfigFile();

// Whether a link may be handed to the desktop's opener: https, a host, no
// spaces or control characters, of reasonable length.
bool IsSafeLink(std::string_view link);
// An Android package id: two or more dot-separated names starting with a letter.
bool IsPackageId(std::string_view id);

}  // namespace skyramp
