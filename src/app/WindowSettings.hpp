#pragma once
// The window's size and mode: the command line's choice, else the last
// run's (kept in the settings store), else 1280×720 in a window.
#include <optional>

namespace skyramp {

struct AppOptions;

struct WindowSettings {
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool fullscreen = false;

  // Remembered values that are out of range (a hand-edited file) fall back
  // to the defaults.
  static WindowSettings Resolve(const AppOptions& options);
  // Remembers these for the next run (written by the next SettingsStore::Save).
  void Remember() const;
};

}  // namespace skyramp
