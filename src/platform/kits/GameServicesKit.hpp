#pragma once
// The game-services platform: the local player's sign-in, one leaderboard per
// id, achievements by id, and the platform's own screens for both.
// Callbacks arrive on the main thread, after the call has returned.
#include <cstdint>
#include <functional>
#include <string>

namespace skyramp {

enum class NoticePosition { Top, Bottom };

class GameServicesKit {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GameServicesKit() = default;

  // Makes this platform the active social platform.
  virtual void Activate() = 0;
  virtual void Authenticate(Done done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
  // progress 100 completes the achievement.
  virtual void ReportProgress(const std::string& achievementId, double progress, Done done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  virtual void SetNoticePosition(NoticePosition position) = 0;
};

}  // namespace skyramp
