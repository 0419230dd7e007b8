#pragma once
// The engine's small key/value settings store, for values that are not part
// of the game's save (window size, last display, developer toggles...).
//
// Process-wide. Kept in settings.json in the data folder, read on first use
// and written (atomically) only by Save(). A value has one type at a time:
// a Get of another type returns the caller's default. A damaged file is moved
// aside as settings.json.corrupt-<unix time> and the store starts empty.
#include <cstdint>
#include <string>
#include <string_view>

namespace skyramp {

class SettingsStore {
 public:
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static void SetInt(std::string_view key, int32_t value);
  // Non-finite values are refused with a warning: JSON has no way to hold them.
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Writes settings.json when anything changed since the last good save.
  // Returns false (and logs why) when the file could not be written; the
  // values stay in memory and the next Save tries again.
  static bool Save();

  // Forgets everything in memory; the next call reads the file again.
  static void ResetForTests();
};

}  // namespace skyramp
