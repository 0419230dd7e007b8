/*
 * Picks the window size and mode from the command line or from values stored in SettingsStore, and
 * writes them back under the same three keys for a later Resolve.
 */
#include "app/WindowSettings.hpp"

#include "app/CommandLine.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/SettingsStore.hpp"

namespace skyramp {

namespace {

constexpr const char* kWidthKey = "window.width";
constexpr const char* kHeightKey = "window.height";
constexpr const char* kFullscreenKey = "window.fullscreen";

int Remembered(const char* key, int fallback, int min, int max) {
  const int v = SettingsStore::GetInt(key, fallback);
  if (v < min || v > max) {
    log::Warn("settings: {} = {} is out of range; using {}", key, v, fallback);
    return fallback;
  }
  return v;
}

}  // namespace

WindowSettings WindowSettings::Resolve(const AppOptions& o) {
  WindowSettings s;
  // value_or evaluates its argument first, so a stored width outside 320 to 16384 is logged even
  // when the command line gives one.
  s.width = o.width.value_or(Remembered(kWidthKey, kDefaultWidth, 320, 16384));
  s.height = o.height.value_or(Remembered(kHeightKey, kDefaultHeight, 240, 16384));
  s.fullscreen = o.fullscreen.value_or(Remembered(kFullscreenKey, 0, 0, 1) == 1);
  return s;
}

void WindowSettings::Remember() const {
  SettingsStore::SetInt(kWidthKey, width);
  SettingsStore::SetInt(kHeightKey, height);
  SettingsStore::SetInt(kFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace skyramp
