#include "app/App.hpp"

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/WindowRunner.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"
#include "platform/device/GameConfig.hpp"

namespace skyramp {

namespace {

// A configuration given on the command line must be readable JSON; a typo
// should stop the run rather than quietly fall back to the defaults.
bool CheckConfig(const std::filesystem::path& file) {
  files::ReadResult r = files::ReadFile(file, 4u << 20);
  if (r.status != files::ReadStatus::Ok) {
    log::Error("cannot read the configuration {}: {}", file.string(), r.error.empty() ? "missing" : r.error);
    return false;
  }
  auto json = nlohmann::json::parse(r.text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    log::Error("the configuration {} is not a JSON object", file.string());
    return false;
  }
  return true;
}

int RunHeadless(const AppOptions& o) {
  EngineSetupOptions setup;
  setup.testTrack = o.testTrack;
  std::ifstream file;
  std::istream* commands = &std::cin;
  if (!o.script.empty() && o.script != "-") {
    file.open(o.script);
    if (!file) {
      log::Error("cannot open the script {}", o.script);
      return 1;
    }
    commands = &file;
  }
  HeadlessRunner runner(setup);
  if (!runner.started()) return 1;
  return runner.Run(*commands, std::cout, o.keepGoing);
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
  log::Init();
  CommandLineResult parsed = ParseAppCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  AppOptions o = std::move(*parsed.options);
  log::SetLevel(o.logLevel);

  if (!o.dataDir.empty()) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(o.dataDir, ec);
    files::SetDataDirOverride(ec ? o.dataDir : absolute);
  }
  log::Debug("data folder: {}", files::DataDir().string());
  if (!o.configFile.empty() && !CheckConfig(o.configFile)) return 2;
  // The shipped file unless one was given; a missing or damaged one gives the
  // built-in values with a warning.
  GameConfig::SetActive(LoadGameConfig(o.configFile.empty() ? FindGameConfigFile() : o.configFile));

  try {
    if (o.headless) return RunHeadless(o);
    return RunWindowed(o);
  } catch (const std::exception& e) {
    log::Error("the game stopped: {}", e.what());
    return 1;
  }
}

}  // namespace skyramp
