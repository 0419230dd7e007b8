#pragma once
// Game services played locally. Sign-in succeeds (a frame later, as the real
// one answers later); the leaderboard keeps the best score reported, the
// achievements their progress (LocalServicesProfile); both have a simple
// screen of their own. Reports while signed out fail.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Ref.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/kits/GameServicesKit.hpp"
#include "platform/kits/local/LocalServicesProfile.hpp"

namespace skyramp {

class Object;

class LocalGameServices : public GameServicesKit {
 public:
  explicit LocalGameServices(const GameConfig& config);
  ~LocalGameServices() override;

  void Activate() override { active_ = true; }
  void Authenticate(Done done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void SetNoticePosition(NoticePosition position) override { notices_ = position; }

  bool active() const { return active_; }
  NoticePosition noticePosition() const { return notices_; }
  LocalServicesProfile& profile() { return *profile_; }
  bool leaderboardShown() const { return static_cast<bool>(leaderboardPanel_); }
  bool achievementsShown() const { return static_cast<bool>(achievementsPanel_); }
  void CloseLeaderboard();
  void CloseAchievements();

 private:
  bool KnownAchievement(const std::string& id) const;

  std::string leaderboardId_;
  std::array<AchievementConfig, kAchievementSlots> achievements_;
  std::shared_ptr<LocalServicesProfile> profile_;
  std::shared_ptr<bool> alive_;
  bool active_ = false;
  bool authenticated_ = false;
  NoticePosition notices_ = NoticePosition::Top;
  Ref<Object> leaderboardPanel_;
  Ref<Object> achievementsPanel_;
};

}  // namespace skyramp
