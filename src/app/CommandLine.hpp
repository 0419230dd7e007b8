#pragma once
// The game's command line:
//   skyramp [--width W] [--height H] [--fullscreen|--windowed]
//           [--screenshot FILE [--frames N]] [--script FILE|- [--keep-going]]
//   skyramp --headless [--script FILE|-] [--keep-going]
//   common: [--data-dir DIR] [--config FILE] [--log-level L] [--test-track]
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Log.hpp"

namespace skyramp {

struct AppOptions {
  bool headless = false;
  std::filesystem::path dataDir;     // empty: the default data folder
  std::filesystem::path configFile;  // empty: the built-in configuration
  std::string script;                // a file, "-" for standard input, empty for none
  bool keepGoing = false;
  log::Level logLevel = log::Level::Info;
  bool testTrack = false;

  // Window only. Unset values come from the settings store (last run).
  std::optional<int> width;
  std::optional<int> height;
  std::optional<bool> fullscreen;
  std::filesystem::path screenshot;
  int screenshotFrames = 120;
};

struct CommandLineResult {
  std::optional<AppOptions> options;  // unset: exit at once with exitCode
  int exitCode = 0;                   // 0 after --help, 2 after a bad command line
};

// Prints help (standard output) or the error (standard error) itself.
CommandLineResult ParseAppCommandLine(int argc, const char* const* argv);

}  // namespace skyramp
