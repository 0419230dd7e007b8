#pragma once
// Shared by the kit, reward and service tests: a clean slate for the
// process-wide state these parts touch, and a capture of log lines.
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/device/GameConfig.hpp"
#include "platform/device/LocalClock.hpp"
#include "platform/device/SettingsStore.hpp"
#include "platform/kits/Kits.hpp"
#include "platform_device/TempDataDir.hpp"
#include "rewards/RewardHooks.hpp"
#include "state/DataCentre.hpp"
#include "state/PreferenceStore.hpp"

namespace skyramp::testing {

// Every log line while alive, at debug level and above.
class LogCapture {
 public:
  LogCapture() {
    log::Init();
    previous_ = log::GetLevel();
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_st>(out_);
    sink_->set_pattern("[%l] %v");
    spdlog::default_logger()->sinks().push_back(sink_);
    log::SetLevel(log::Level::Debug);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, sink_);
    log::SetLevel(previous_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return out_.str(); }
  bool Has(std::string_view s) const { return text().find(s) != std::string::npos; }
  void Clear() {
    out_.str({});
    out_.clear();
  }

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
  log::Level previous_ = log::Level::Info;
};

// A fresh data folder, default configuration, local kits, no clock override,
// game state and settings at their initial values.
class CleanSlate {
 public:
  explicit CleanSlate(GameConfig config = {}) {
    Reset();
    GameConfig::SetActive(std::move(config));
  }
  ~CleanSlate() { Reset(); }
  CleanSlate(const CleanSlate&) = delete;
  CleanSlate& operator=(const CleanSlate&) = delete;

  TempDataDir dir;

 private:
  static void Reset() {
    Kits::Reset();
    GameConfig::SetActive(GameConfig{});
    LocalClock::SetSourceForTests(nullptr);
    SettingsStore::ResetForTests();
    PreferenceStore::ResetForTests();
    DataCentre::ResetToInitialValues();
    RewardHooks::Clear();
  }
};

}  // namespace skyramp::testing
