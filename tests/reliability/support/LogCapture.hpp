#pragma once
// Collects the game's log lines while it lives, so a test can check what the
// player (or a developer reading the log) is told.
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "platform/core/Log.hpp"

namespace skyramp::testing {

class LogCapture {
 public:
  explicit LogCapture(log::Level level = log::Level::Debug) : previous_(log::GetLevel()) {
    log::Init();
    sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096);
    sink_->set_pattern("[%l] %v");
    spdlog::default_logger()->sinks().push_back(sink_);
    log::SetLevel(level);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, sink_);
    log::SetLevel(previous_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const { return sink_->last_formatted(); }
  std::string text() const {
    std::string all;
    for (const auto& l : lines()) all += l;
    return all;
  }
  bool Contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  log::Level previous_;
};

}  // namespace skyramp::testing
