/*
 * Describes the options to CLI11, which checks values and forbidden combinations while parsing,
 * then builds an AppOptions from the result. Options that need a conversion, or whose absence must
 * stay visible, land in locals first and are copied only after a successful parse. Help and errors
 * both arrive as exceptions and return a result without options.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

namespace skyramp {

namespace {

constexpr int kUsageError = 2;

// The IsMember check on --log-level lets only four names through, so the last return stands for
// "info".
log::Level LevelFromName(const std::string& name) {
  if (name == "debug") return log::Level::Debug;
  if (name == "warn") return log::Level::Warn;
  if (name == "error") return log::Level::Error;
  return log::Level::Info;
}

// A readable file, or "-" for standard input.
const CLI::Validator kScriptSource(
    [](std::string& value) -> std::string {
      // To CLI11 an empty string means the value is valid, so "-" passes without a search for a
      // file of that name.
      if (value == "-") return {};
      return CLI::ExistingFile(value);
    },
    "");

}  // namespace

CommandLineResult ParseAppCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Skyramp: a 3D car-stunt driving game.", "skyramp"};
  app.set_help_flag("-h,--help", "Print this help and exit");

  AppOptions o;
  std::string logLevel = "info";
  std::string dataDir, configFile, screenshot;
  int width = 0, height = 0;
  bool windowed = false, fullscreen = false;

  auto* headless = app.add_flag("--headless", o.headless, "Run without a window at a fixed 60 frames a second");
  app.add_option("--data-dir", dataDir, "Folder for the save and settings (default $XDG_DATA_HOME/skyramp)")
      ->type_name("DIR");
  app.add_option("--config", configFile, "Game configuration file (JSON)")
      ->type_name("FILE")
      ->check(CLI::Validator(CLI::ExistingFile).description(""));
  app.add_option("--script", o.script, "Automation commands, one per line ('-' reads standard input)")
      ->type_name("FILE|-")
      ->check(kScriptSource);
  app.add_flag("--keep-going", o.keepGoing, "Go on after a failed automation command (the exit status is still 1)");
  app.add_option("--log-level", logLevel, "debug, info, warn or error")
      ->type_name("LEVEL")
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
  app.add_flag("--test-track", o.testTrack, "Start the physics test track instead of the game");

  // excludes makes the combination an error rather than ignoring one side: "--headless --width
  // 800" ends with status 2.
  auto* w = app.add_option("--width", width, "Window width")->type_name("PIXELS")->check(CLI::Range(320, 16384))->excludes(headless);
  auto* h = app.add_option("--height", height, "Window height")->type_name("PIXELS")->check(CLI::Range(240, 16384))->excludes(headless);
  auto* fs = app.add_flag("--fullscreen", fullscreen, "Fill the screen")->excludes(headless);
  app.add_flag("--windowed", windowed, "Run in a window (the default)")->excludes(headless)->excludes(fs);
  auto* shot = app.add_option("--screenshot", screenshot, "Render, write this PNG and exit")->type_name("FILE")->excludes(headless);
  // needs(shot) refuses --frames when --screenshot is not given.
  app.add_option("--frames", o.screenshotFrames, "Frames to render before the screenshot (default 120)")
      ->type_name("N")
      ->check(CLI::Range(1, 1'000'000))
      ->needs(shot);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and returns 0 for help. CLI11 has a separate code for each
    // kind of error; they are all folded into kUsageError.
    const int code = app.exit(e);
    CommandLineResult r;
    r.exitCode = code == 0 ? 0 : kUsageError;
    return r;
  }

  o.logLevel = LevelFromName(logLevel);
  o.dataDir = dataDir;
  o.configFile = configFile;
  o.screenshot = screenshot;
  // An option tests true when it was given. Without the test, the local's 0 would pass for a
  // chosen size instead of leaving the field unset.
  if (*w) o.width = width;
  if (*h) o.height = height;
  if (fullscreen) o.fullscreen = true;
  // An explicit false, which is not the same as leaving the value unset.
  if (windowed) o.fullscreen = false;
  CommandLineResult r;
  r.options = std::move(o);
  return r;
}

}  // namespace skyramp
