/*
 * Builds one JSON object per event and appends it to a file in the data folder. Initialize must
 * run first, since it opens the session with a session_start line and design events before it are
 * dropped. File errors are logged and lose that line, but never reach the caller.
 */
#include "platform/kits/local/LocalAnalytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"
#include "platform/device/LocalClock.hpp"

namespace skyramp {

namespace {

std::string Timestamp() {
  const LocalDateTime t = LocalClock::Now();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

void LocalAnalytics::Initialize() {
  if (initialized_) return;
  // Set before any work, so a repeated call cannot write a second session_start. Missing keys only
  // warn; events are still recorded.
  initialized_ = true;
  if (gameKey_.empty() || secretKey_.empty())
    log::Warn("analytics: the game key or the secret key is missing from the configuration");
  log::Debug("analytics started (game key {}, secret {}{})", gameKey_, secretKey_, sandbox_ ? ", sandbox" : "");
  Append(nlohmann::json{{"time", Timestamp()}, {"category", "session_start"}, {"sandbox", sandbox_}}.dump());
}

void LocalAnalytics::SendDesignEvent(const std::string& eventId, double value) {
  if (!initialized_) {
    log::Warn("analytics: design event '{}' sent before the start; dropped", eventId);
    return;
  }
  // JSON has no NaN or infinity, and the library would write null in their place.
  if (!std::isfinite(value)) {
    log::Warn("analytics: design event '{}' has no finite value; dropped", eventId);
    return;
  }
  nlohmann::json line{{"time", Timestamp()}, {"category", "design"}, {"eventId", eventId}, {"value", value}};
  if (sandbox_) line["sandbox"] = true;
  // By default dump throws on invalid UTF-8; here bad bytes in eventId become replacement
  // characters and the event is kept.
  Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::Append(const std::string& line) {
  const auto path = files::DataPath(kFileName);
  if (auto r = files::MakeDirs(path.parent_path()); !r) {
    log::Warn("analytics: {}", r.error);
    return;
  }
  // O_APPEND puts each write at the current end of the file, so earlier sessions are kept.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::Warn("analytics: cannot open {}: {}", path.string(), std::strerror(errno));
    return;
  }
  // One write per line: an interrupted run leaves whole lines behind it.
  const std::string bytes = line + "\n";
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  // A count of -1 leaves the reason in errno; a smaller positive count is a partial write, which
  // is not retried.
  if (n != static_cast<ssize_t>(bytes.size()))
    log::Warn("analytics: writing {} failed: {}", path.string(), n < 0 ? std::strerror(errno) : "short write");
  ::close(fd);
}

}  // namespace skyramp
