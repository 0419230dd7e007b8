#pragma once
// Reading a save the way a recovering player would, and telling exactly
// what is wrong with it: a save is whole when its one line parses without a
// single issue and holds every stored DataCentre field with its own type.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "state/PreferenceStore.hpp"

namespace skyramp::testing {

// Entries a whole save holds: 25 stored scalars and 522 array elements.
inline constexpr std::size_t kSaveEntries = 547;

struct SaveReadout {
  std::optional<PreferenceTable> table;  // set when the file is whole
  std::string problem;                   // why it is not
};

// The save at `path` checked for wholeness.
SaveReadout ReadWholeSave(const std::filesystem::path& path);

// Empty when the two tables are equal; else the first few differences.
std::string TableDifference(const PreferenceTable& expected, const PreferenceTable& actual);

// One change the test makes to the game state: field (and element) and value.
struct FieldChange {
  std::string field;
  int index = -1;  // -1 for a scalar
  PreferenceValue value;

  std::string key() const { return index < 0 ? field : field + std::to_string(index); }
  // The automation command that makes it: set Field[i] value.
  std::string command() const;
};

// What one save of the loop changes: settings toggles, a purchase, a level
// completion with its stars, coins and score, an upgrade, and a text with
// the separator characters. Every value is a function of k alone, and
// "Stars" (which the game never changes) is k, so a save tells which step
// wrote it.
std::vector<FieldChange> LoopStep(int64_t k);

// The commands of steps first..last: each step's sets, then "save".
std::vector<std::string> LoopCommands(int64_t first, int64_t last);

// The table after applying step k to `table`.
void ApplyStep(PreferenceTable& table, int64_t k);

}  // namespace skyramp::testing
