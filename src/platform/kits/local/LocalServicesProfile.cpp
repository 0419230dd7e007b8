/*
 * Holds scores and achievement progress in two maps that are filled from disk on first use. Reads
 * come from memory; a report that raises a value updates the map and then rewrites the whole file,
 * while one that raises nothing does no disk work.
 */
#include "platform/kits/local/LocalServicesProfile.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"

namespace skyramp {

namespace {
using Json = nlohmann::json;
constexpr std::size_t kMaxProfileBytes = 1u << 20;

std::filesystem::path FilePath() { return files::DataPath(LocalServicesProfile::kFileName); }

void SetAside(const std::filesystem::path& path, const std::string& why) {
  std::filesystem::path kept;
  if (files::MoveAside(path, &kept))
    log::Warn("{} {}; kept as {}, the game-services record starts empty", path.string(), why, kept.string());
  else
    log::Warn("{} {}; the game-services record starts empty", path.string(), why);
}
}  // namespace

void LocalServicesProfile::EnsureLoaded() {
  if (loaded_) return;
  // Set before the read, so a missing, unreadable or damaged file is not tried again on each call.
  loaded_ = true;
  const auto path = FilePath();
  const files::ReadResult r = files::ReadFile(path, kMaxProfileBytes + 1);
  if (r.status == files::ReadStatus::Missing) return;
  if (r.status == files::ReadStatus::Failed) {
    log::Warn("{} could not be read ({}); the game-services record starts empty", path.string(), r.error);
    return;
  }
  if (r.truncated) return SetAside(path, "is too large");
  // With exceptions turned off, a syntax error gives a discarded value, which the next check
  // catches together with a root that is not an object.
  const Json root = Json::parse(r.text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return SetAside(path, "is damaged");
  // Entries are checked one by one, so a score stored as 12.5 or as text is dropped and the others
  // still load.
  if (auto it = root.find("leaderboards"); it != root.end() && it->is_object())
    for (auto e = it->begin(); e != it->end(); ++e)
      if (e->is_number_integer()) scores_[e.key()] = e->get<int64_t>();
  // Stored progress is clamped as in ReportProgress: 140 loads as 100 and -5 as 0.
  if (auto it = root.find("achievements"); it != root.end() && it->is_object())
    for (auto e = it->begin(); e != it->end(); ++e)
      if (e->is_number() && std::isfinite(e->get<double>())) progress_[e.key()] = std::clamp(e->get<double>(), 0.0, 100.0);
}

bool LocalServicesProfile::Write() {
  Json root = {{"version", 1}, {"leaderboards", Json::object()}, {"achievements", Json::object()}};
  for (const auto& [id, s] : scores_) root["leaderboards"][id] = s;
  for (const auto& [id, p] : progress_) root["achievements"][id] = p;
  const files::Result r = files::AtomicWriteFile(FilePath(), root.dump(2) + "\n");
  if (!r) log::Warn("the game-services record could not be saved: {}", r.error);
  return r.ok;
}

bool LocalServicesProfile::ReportScore(const std::string& leaderboardId, int64_t score) {
  EnsureLoaded();
  auto it = scores_.find(leaderboardId);
  // An equal score counts as stored. With no entry yet, any score is kept, even a negative one.
  if (it != scores_.end() && it->second >= score) return true;
  scores_[leaderboardId] = score;
  return Write();
}

bool LocalServicesProfile::ReportProgress(const std::string& achievementId, double progress) {
  // Refuses NaN and infinity before the clamp, since NaN compares false with both bounds and would
  // pass through it.
  if (!std::isfinite(progress)) return false;
  EnsureLoaded();
  // Clamping before the comparison makes 150 equal to a stored 100, so it causes no further write.
  progress = std::clamp(progress, 0.0, 100.0);
  auto it = progress_.find(achievementId);
  if (it != progress_.end() && it->second >= progress) return true;
  progress_[achievementId] = progress;
  return Write();
}

int64_t LocalServicesProfile::BestScore(const std::string& leaderboardId) {
  EnsureLoaded();
  auto it = scores_.find(leaderboardId);
  return it == scores_.end() ? 0 : it->second;
}

double LocalServicesProfile::Progress(const std::string& achievementId) {
  EnsureLoaded();
  auto it = progress_.find(achievementId);
  return it == progress_.end() ? 0.0 : it->second;
}

}  // namespace skyramp
