#pragma once
// The identifiers of the game-services project, by their constant names. The
// configuration's defaults use the same values; the manager itself reads its
// ids only from LeaderboardID and AchievementIDs.
namespace skyramp {

struct GameServicesIds {
  static constexpr const char* leaderboard_best_score = "leaderboard_best_score";
  static constexpr const char* achievement_complete_level_02 = "achievement_complete_level_02";
  static constexpr const char* achievement_complete_level_10 = "achievement_complete_level_10";
  static constexpr const char* achievement_complete_level_25 = "achievement_complete_level_25";
  static constexpr const char* achievement_complete_level_60 = "achievement_complete_level_60";
  static constexpr const char* achievement_complete_level_100 = "achievement_complete_level_100";
  static constexpr const char* achievement_unlock_car_4 = "achievement_unlock_car_4";
  static constexpr const char* achievement_unlock_car_8 = "achievement_unlock_car_8";
  static constexpr const char* achievement_unlock_all_cars = "achievement_unlock_all_cars";
};

}  // namespace skyramp
