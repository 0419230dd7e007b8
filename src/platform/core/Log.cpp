/*
 * Holds the log level and routes spdlog's default logger to coloured standard error; a level set
 * before Init is kept and applied when Init runs.
 */
#include "platform/core/Log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace skyramp::log {

namespace {
Level g_level = Level::Info;

spdlog::level::level_enum ToSpd(Level l) {
  switch (l) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    case Level::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}
}  // namespace

void Init() {
  static bool done = false;
  // A second run would throw, as spdlog refuses to register two loggers under the same name.
  if (done) return;
  done = true;
  auto logger = spdlog::stderr_color_mt("skyramp");
  logger->set_pattern("[%l] %v");
  spdlog::set_default_logger(logger);
  spdlog::set_level(ToSpd(g_level));
}

void SetLevel(Level level) {
  g_level = level;
  spdlog::set_level(ToSpd(level));
}

Level GetLevel() { return g_level; }

}  // namespace skyramp::log
