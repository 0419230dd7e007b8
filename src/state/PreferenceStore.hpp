#pragma once
// The game's save: a typed key/value table kept in "a.bin" in the data folder.
//
// File form, one line:  key : value : System.Int32 ; key : value : System.Single ; ...
// Keys and texts escape ":" as "\:" and then ";" as "\;" (backslashes are
// not escaped). Numbers always use "." (either "." or "," is read back), so
// a save moves between locales unchanged.
//
// Damage never stops the game: a bad entry is skipped with a warning and its
// field keeps its default. Rules worth knowing:
//   - a key that occurs twice: the LAST one wins, like a second write would;
//   - a typed read that finds another type returns the default and stores
//     the default in place of the wrong value (ReadText takes any type);
//   - a damaged file is copied to a.bin.corrupt-<unix time> before the first
//     flush replaces it, so the player's progress can be recovered by hand.
// Flush writes a temporary file, syncs it and renames it over a.bin; when
// that fails the old file and the table are kept and the next flush retries.
//
// Process-wide and main-thread only, like the rest of the game state.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace skyramp {

// One stored value: int32, float, bool or text, in that index order.
using PreferenceValue = std::variant<int32_t, float, bool, std::string>;

struct PreferenceKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using PreferenceTable = std::unordered_map<std::string, PreferenceValue, PreferenceKeyHash, std::equal_to<>>;

// Something wrong with a save line; the entry it names was skipped.
struct PreferenceIssue {
  enum class Level { Warning, Error };
  Level level = Level::Warning;
  std::string message;
};

struct PreferenceParseResult {
  PreferenceTable table;
  std::vector<PreferenceIssue> issues;  // empty for a line the game wrote itself
};

class PreferenceStore {
 public:
  // Typed reads. A missing key gets the default stored under it (so the next
  // flush writes it) and the default is returned.
  static int32_t ReadInt(std::string_view key, int32_t defaultValue);
  static float ReadFloat(std::string_view key, float defaultValue);
  static bool ReadBool(std::string_view key, bool defaultValue);
  // Any stored type is returned as its value text.
  static std::string ReadText(std::string_view key, std::string_view defaultValue);

  static void WriteInt(std::string_view key, int32_t value);
  static void WriteFloat(std::string_view key, float value);
  static void WriteBool(std::string_view key, bool value);
  // Line breaks would end the one-line file early, so they are stored as spaces.
  static void WriteText(std::string_view key, std::string_view value);

  // Rewrites a.bin from the whole table once anything was written or a
  // default was added since start. Never throws; see LastFlushOk.
  static void Flush();

  // Several saves in one frame write and sync the file once: between
  // HoldFlushes and ReleaseFlushes a flush only marks the file due, and
  // ReleaseFlushes writes the whole table once if one was. The table (and so
  // every read) is current all along, and the file gets exactly what the
  // last flush would have written. While the last flush failed, nothing is
  // held. The engine holds them for each frame (PreferenceFlushBatching).
  static void HoldFlushes();
  static void ReleaseFlushes();

  // False after a flush that could not write the file, true again after
  // one that could.
  static bool LastFlushOk();
  // Called with the reason when a flush fails after the previous one
  // worked (once per run of failures), so the game can tell the player
  // once that progress cannot be saved. Exceptions from it are swallowed.
  static void SetFlushFailureListener(std::function<void(const std::string&)> listener);

  // Pure line form, for tests and the fuzzer. Serialization sorts by key, so
  // the same table always gives the same line.
  static PreferenceParseResult ParseLine(std::string_view line);
  static std::string SerializeLine(const PreferenceTable& table);

  // The file the store loads from and flushes to.
  static std::filesystem::path FilePath();
  static bool Contains(std::string_view key);
  static std::size_t EntryCount();

  // Forgets the table and every flag, listener included; the next call
  // loads the file again.
  static void ResetForTests();
};

}  // namespace skyramp
