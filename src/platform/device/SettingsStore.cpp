/*
 * Keeps a typed key/value table in one process-wide state and mirrors it to a JSON file. Every
 * public call except the test reset goes through Loaded(), which reads the file on first use, so
 * callers need no set-up step. Setters and deletes change memory and raise a dirty flag; Save()
 * writes the whole table and lowers the flag once the write has succeeded. Bad entries are skipped
 * one by one, while a file that cannot be parsed as an object is set aside whole.
 */
#include "platform/device/SettingsStore.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"

namespace skyramp {

namespace {

constexpr std::string_view kFileName = "settings.json";
// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr std::size_t kMaxSettingsBytes = 4u << 20;

using Value = std::variant<int32_t, float, std::string>;
// Sorted, so the file comes out the same for the same settings.
using Table = std::map<std::string, Value, std::less<>>;

struct State {
  bool loaded = false;
  bool dirty = false;
  Table table;
};

State& S() {
  static State state;
  return state;
}

// JSON numbers are doubles; the shortest float text parsed as a double
// gives "0.6" in the file instead of "0.60000002384185791".
double FloatToJsonNumber(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  // Plain widening is the fallback if the text conversion reports an error.
  double out = value;
  if (ec == std::errc()) std::from_chars(buf, end, out);
  return out;
}

// Stores one JSON value under its key, or returns false and leaves the table alone. The JSON
// number's form picks the type: 3 becomes an int, 3.0 a float. Booleans, nulls, arrays and nested
// objects are refused.
bool ReadEntry(const std::string& key, const nlohmann::json& v, Table& table) {
  if (v.is_number_integer()) {
    // is_number_integer covers unsigned too; get<int64_t> would wrap a huge
    // unsigned, so compare in its own type first.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
    int64_t n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    table[key] = static_cast<int32_t>(n);
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The bound is the largest finite float; converting a double beyond it would be undefined, so
    // the range test has to precede the cast.
    if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) return false;
    table[key] = static_cast<float>(d);
    return true;
  }
  if (v.is_string()) {
    table[key] = v.get<std::string>();
    return true;
  }
  return false;
}

// Moving the file away keeps its old text from being replaced by the next Save(). If the move
// fails, loading still carries on with an empty table.
void SetAsideDamaged(const std::filesystem::path& path, std::string_view why) {
  std::filesystem::path keptAs;
  if (files::Result moved = files::MoveAside(path, &keptAs); moved) {
    log::Warn("Settings file {} is damaged ({}); starting with empty settings, old file kept as {}", path.string(),
              why, keptAs.string());
  } else {
    log::Warn("Settings file {} is damaged ({}); starting with empty settings ({})", path.string(), why,
              moved.error);
  }
}

void LoadFrom(const std::filesystem::path& path, Table& table) {
  files::ReadResult file = files::ReadFile(path, kMaxSettingsBytes);
  if (file.status == files::ReadStatus::Missing) return;
  if (file.status == files::ReadStatus::Failed) {
    log::Warn("Cannot read settings, starting with empty settings: {}", file.error);
    return;
  }
  // Checked before parsing, since text cut at the size limit would otherwise be reported as
  // invalid JSON.
  if (file.truncated) return SetAsideDamaged(path, "too large");
  nlohmann::json doc = nlohmann::json::parse(file.text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return SetAsideDamaged(path, "not valid JSON");
  if (!doc.is_object()) return SetAsideDamaged(path, "not a JSON object");
  for (const auto& [key, value] : doc.items()) {
    if (!ReadEntry(key, value, table)) log::Warn("Settings: ignoring {} (not an int, float or string)", key);
  }
}

State& Loaded() {
  State& s = S();
  if (!s.loaded) {
    // Set before the read, so a load that fails is not tried again on every later call.
    s.loaded = true;
    try {
      LoadFrom(files::DataPath(kFileName), s.table);
    } catch (const std::exception& e) {
      // Entries read before the exception are dropped, so the store starts empty rather than half
      // filled.
      s.table.clear();
      log::Error("Cannot load settings: {}", e.what());
    }
  }
  return s;
}

// The stored type must match exactly, with no conversion: a key holding int 5 gives GetFloat its
// default, not 5.0.
template <typename T>
T GetTyped(std::string_view key, T defaultValue) {
  State& s = Loaded();
  auto it = s.table.find(key);
  if (it == s.table.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

void SetValue(std::string_view key, Value value) {
  State& s = Loaded();
  auto it = s.table.find(key);
  if (it == s.table.end()) {
    s.table.emplace(std::string(key), std::move(value));
  } else {
    // Variants compare type as well as value, so storing int 1 over int 1 leaves the flag alone,
    // while float 1.0 over int 1 counts as a change and switches the key's type.
    if (it->second == value) return;
    it->second = std::move(value);
  }
  s.dirty = true;
}

std::string Serialize(const Table& table) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : table) {
    if (const auto* i = std::get_if<int32_t>(&value)) doc[key] = *i;
    else if (const auto* f = std::get_if<float>(&value)) doc[key] = FloatToJsonNumber(*f);
    else doc[key] = std::get<std::string>(value);
  }
  // Invalid UTF-8 in a string is replaced rather than thrown about.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) { return GetTyped(key, defaultValue); }

float SettingsStore::GetFloat(std::string_view key, float defaultValue) { return GetTyped(key, defaultValue); }

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  // The default is copied into a std::string because T has to be one of the variant's own types.
  return GetTyped(key, std::string(defaultValue));
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { SetValue(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    log::Warn("Settings: {} not changed, {} is not a finite number", key, value);
    return;
  }
  SetValue(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }

bool SettingsStore::HasKey(std::string_view key) {
  const State& s = Loaded();
  return s.table.find(key) != s.table.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
  State& s = Loaded();
  auto it = s.table.find(key);
  // Deleting an absent key changes nothing and so does not cause a write.
  if (it == s.table.end()) return;
  s.table.erase(it);
  s.dirty = true;
}

bool SettingsStore::Save() {
  State& s = Loaded();
  // With no changes this reports success without touching the disk.
  if (!s.dirty) return true;
  try {
    const std::filesystem::path path = files::DataPath(kFileName);
    if (files::Result written = files::AtomicWriteFile(path, Serialize(s.table)); !written) {
      log::Error("Cannot save settings: {}", written.error);
      return false;
    }
  } catch (const std::exception& e) {
    log::Error("Cannot save settings: {}", e.what());
    return false;
  }
  // Reached only after a good write; both failure paths return earlier with the flag still up,
  // which is what makes the next Save() try again.
  s.dirty = false;
  return true;
}

void SettingsStore::ResetForTests() { S() = State{}; }

}  // namespace skyramp
