/*
 * Decides whether a save file is whole, describes how two tables differ, and produces a repeatable
 * series of game changes to test saving with. LoopStep is the single source of those changes:
 * LoopCommands turns them into text for the game, and ApplyStep makes the same changes in a table,
 * which TableDifference can compare with the one from ReadWholeSave. The two sides agree only
 * while FieldChange's command and key name the same element.
 */
#include "support/SaveCheck.hpp"

#include <charconv>
#include <sstream>

#include "state/DataCentreFields.hpp"
#include "support/GameProcess.hpp"

namespace skyramp::testing {

namespace {

// The save's type for a field's element type.
std::size_t ExpectedIndex(const DataCentreField& f) {
  // The numbers are positions in PreferenceValue, in the same order as kTypes in Show; any other
  // type name counts as text.
  const std::string_view t = f.typeName();
  if (t == "int") return 0;
  if (t == "float") return 1;
  if (t == "bool") return 2;
  return 3;
}

// 0.6f shows as "0.6 (float)" and true as "1 (bool)". Floats print with six significant digits, so
// two unequal ones can look alike.
std::string Show(const PreferenceValue& v) {
  std::ostringstream s;
  std::visit([&](const auto& x) { s << x; }, v);
  constexpr const char* kTypes[] = {"int", "float", "bool", "text"};
  return s.str() + " (" + kTypes[v.index()] + ")";
}

}  // namespace

// Stops at the first problem. The table is set in the last step alone, so a set table means every
// check passed.
SaveReadout ReadWholeSave(const std::filesystem::path& path) {
  SaveReadout r;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    r.problem = "no save file";
    return r;
  }
  std::string bytes = ReadWholeFile(path);
  if (bytes.empty() || bytes.back() != '\n') {
    r.problem = "the save does not end with its newline (" + std::to_string(bytes.size()) + " bytes)";
    return r;
  }
  bytes.pop_back();
  // The closing newline is already off, so another one means a second line.
  if (bytes.find('\n') != std::string::npos) {
    r.problem = "the save has more than one line";
    return r;
  }
  PreferenceParseResult parsed = PreferenceStore::ParseLine(bytes);
  if (!parsed.issues.empty()) {
    r.problem = "the save line has " + std::to_string(parsed.issues.size()) + " issues, first: " +
                parsed.issues.front().message;
    return r;
  }
  // Extra entries are accepted; the loop below looks up each stored field by name.
  if (parsed.table.size() < kSaveEntries) {
    r.problem = "the save holds " + std::to_string(parsed.table.size()) + " entries, fewer than " +
                std::to_string(kSaveEntries);
    return r;
  }
  for (const DataCentreField& f : DataCentreFields()) {
    if (!f.stored) continue;
    for (std::size_t i = 0; i < f.size(); ++i) {
      // Element 3 of LevelsStar_01 is stored under LevelsStar_013.
      const std::string key = f.isArray() ? std::string(f.name) + std::to_string(i) : std::string(f.name);
      auto it = parsed.table.find(key);
      if (it == parsed.table.end()) {
        r.problem = "the save lacks " + key;
        return r;
      }
      if (it->second.index() != ExpectedIndex(f)) {
        r.problem = "the save holds " + key + " as " + Show(it->second) + ", not a " + std::string(f.typeName());
        return r;
      }
    }
  }
  r.table = std::move(parsed.table);
  return r;
}

std::string TableDifference(const PreferenceTable& expected, const PreferenceTable& actual) {
  std::string out;
  int shown = 0;
  // shown keeps counting past the eight lines kept: eleven differences give eight lines and "... 3
  // more".
  auto note = [&](const std::string& line) {
    if (shown++ < 8) out += line + "\n";
  };
  for (const auto& [key, value] : expected) {
    auto it = actual.find(key);
    if (it == actual.end()) note(key + ": missing, expected " + Show(value));
    else if (!(it->second == value)) note(key + ": " + Show(it->second) + ", expected " + Show(value));
  }
  for (const auto& [key, value] : actual) {
    if (!expected.contains(key)) note(key + ": unexpected " + Show(value));
  }
  if (shown > 8) out += "... " + std::to_string(shown - 8) + " more\n";
  return out;
}

// Element 2 of Car_SPEED is written Car_SPEED[2] here, but Car_SPEED2 in key().
std::string FieldChange::command() const {
  std::string text = "set " + field + (index < 0 ? "" : "[" + std::to_string(index) + "]") + " ";
  if (const auto* i = std::get_if<int32_t>(&value)) {
    text += std::to_string(*i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float, so the value loses
    // nothing on its way to the game.
    auto r = std::to_chars(buf, buf + sizeof buf, *f);
    text.append(buf, r.ptr);
  } else if (const auto* b = std::get_if<bool>(&value)) {
    text += *b ? "true" : "false";
  } else {
    text += "\"" + std::get<std::string>(value) + "\"";
  }
  return text;
}

// k must not be negative, as it picks array elements, and must fit in 32 bits for Stars. Step 7
// turns music off and sound on, uses level 7 and car 7, and sets Coins to 55433 and ContainerPos1
// to -1940.25.
std::vector<FieldChange> LoopStep(int64_t k) {
  const auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
  const bool music = k % 2 == 0;
  const bool sound = k % 3 != 0;
  // Runs from 0 to 108, so level + 1 below reaches element 109.
  const int level = static_cast<int>(k % 109);
  const int car = static_cast<int>(k % 10);
  return {
      {"Stars", -1, i32(k)},
      // settings toggles
      {"isMusic", -1, music},
      {"MUSIC", -1, music ? 0.6f : 0.0f},
      {"isSound", -1, sound},
      {"SOUND", -1, sound ? 0.6f : 0.0f},
      {"isControl_Arrow", -1, k % 5 < 2},
      {"Quality_Level", -1, i32(k % 3)},
      // a purchase
      {"VehicleUnlocked", car, (k / 10) % 2 == 0},
      {"Coins", -1, i32((k * 7919) % 1000000)},
      // a level completion
      {"LevelsStar_01", level, i32(1 + k % 3)},
      {"LevelsMode_01", level + 1, i32((k / 109) % 2 == 0 ? 1 : 0)},
      {"TotalStars", -1, i32(k % 331)},
      {"Score", -1, i32((k * 131) % 2000000000)},
      {"CurrentLevel", -1, i32(level)},
      {"ContainerPos1", -1, -1942.0f + static_cast<float>(k % 400) * 0.25f},
      // an upgrade
      {"Car_SPEED", car, 0.25f + static_cast<float>(k % 7) * 0.125f},
      {"Car_SPEED_LEVEL", car, i32(1 + k % 4)},
      // a text that needs escaping
      {"LastDateAd1", -1, std::string("step ") + std::to_string(k) + " a:b;c"},
  };
}

// Both ends are included, and a step gives 18 sets and a save: steps 5 to 6 make 38 lines.
std::vector<std::string> LoopCommands(int64_t first, int64_t last) {
  std::vector<std::string> lines;
  for (int64_t k = first; k <= last; ++k) {
    for (const FieldChange& c : LoopStep(k)) lines.push_back(c.command());
    lines.push_back("save");
  }
  return lines;
}

// Apply the steps in order from the first: step 3 sets Car_SPEED3 and step 4 sets Car_SPEED4, so
// the table also carries values from older steps.
void ApplyStep(PreferenceTable& table, int64_t k) {
  for (const FieldChange& c : LoopStep(k)) table[c.key()] = c.value;
}

}  // namespace skyramp::testing
