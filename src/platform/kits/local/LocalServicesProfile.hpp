#pragma once
// The local game-services player's record: the best score of each
// leaderboard and the progress of each achievement, kept as JSON in
// services.json in the data folder and rewritten atomically on each change.
// A damaged file is moved aside (services.json.corrupt-<time>) and the
// record starts empty.
#include <cstdint>
#include <map>
#include <string>

namespace skyramp {

class LocalServicesProfile {
 public:
  static constexpr const char* kFileName = "services.json";

  // Keeps the higher of the stored and the given score; true when stored.
  bool ReportScore(const std::string& leaderboardId, int64_t score);
  // Keeps the higher progress (0 to 100); true when stored.
  bool ReportProgress(const std::string& achievementId, double progress);

  int64_t BestScore(const std::string& leaderboardId);  // 0 when none
  double Progress(const std::string& achievementId);    // 0 when none
  bool Unlocked(const std::string& achievementId) { return Progress(achievementId) >= 100.0; }

 private:
  void EnsureLoaded();
  bool Write();

  bool loaded_ = false;
  std::map<std::string, int64_t> scores_;
  std::map<std::string, double> progress_;
};

}  // namespace skyramp
