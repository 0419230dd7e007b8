#pragma once
// Tiny logging facade over spdlog, so game code never depends on the logger.
// Debug lines of the game's own (for example "Update ready") go to Debug.
#include <spdlog/spdlog.h>

namespace skyramp::log {

enum class Level { Debug, Info, Warn, Error, Off };

void SetLevel(Level level);
Level GetLevel();
// Sends all output to standard error (standard output is kept for the
// automation protocol).
void Init();

template <typename... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::debug(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::error(fmt, std::forward<Args>(args)...);
}

}  // namespace skyramp::log
