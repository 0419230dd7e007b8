/*
 * Keeps the typed save entries in one process-wide table, which is filled from disk on first use
 * and written back whole by Flush. Reads and writes go through Loaded(), so the file is parsed
 * before the table is touched: LoadFile hands the first line to ParseLine, where EntryParser turns
 * each piece into a table entry or an issue. Put, and reads that store a default, only change the
 * table and set `changed`; without that mark Flush writes nothing. The flags in StoreState decide
 * whether a flush waits, whether the old file is copied aside first and whether a failure reaches
 * the listener.
 */
#include "state/PreferenceStore.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"

namespace skyramp {

namespace {

constexpr std::string_view kFileName = "a.bin";
// Escaped text cannot contain either separator: " : " inside a value is written as " \: ", which
// no longer matches. That is why Split can cut the raw line first and unescaping can wait until
// the pieces are apart.
constexpr std::string_view kEntrySeparator = " ; ";
constexpr std::string_view kFieldSeparator = " : ";
// The tags are part of the file format. Changing one makes entries already on disk count as an
// unsupported type, so they would be skipped on load.
constexpr std::string_view kIntTag = "System.Int32";
constexpr std::string_view kFloatTag = "System.Single";
constexpr std::string_view kBoolTag = "System.Boolean";
constexpr std::string_view kTextTag = "System.String";
// A real save is about 20 KB; a first line far past that is not a save.
constexpr std::size_t kMaxLineBytes = 16u << 20;
// Garbage can hold thousands of bad entries; the log gets the first few.
constexpr std::size_t kMaxLoggedIssues = 20;

// ---- value text ----------------------------------------------------------

std::string_view TagOf(const PreferenceValue& value) {
  // Indexed by the variant's index, so the order here must follow the order of the alternatives in
  // PreferenceValue.
  constexpr std::string_view tags[] = {kIntTag, kFloatTag, kBoolTag, kTextTag};
  return tags[value.index()];
}

void AppendValueText(const PreferenceValue& value, std::string& out) {
  // Roomy enough that to_chars cannot run out of space: the longest int32, -2147483648, takes 11
  // characters, and the shortest form of a float stays below 20.
  char buf[32];
  if (const auto* i = std::get_if<int32_t>(&value)) {
    auto r = std::to_chars(buf, buf + sizeof buf, *i);
    out.append(buf, r.ptr);
  } else if (const auto* f = std::get_if<float>(&value)) {
    // Shortest text that reads back as the same float, and always with "."
    // whatever the locale: to_chars ignores it.
    auto r = std::to_chars(buf, buf + sizeof buf, *f);
    out.append(buf, r.ptr);
  } else if (const auto* b = std::get_if<bool>(&value)) {
    out.append(*b ? "True" : "False");
  } else {
    out.append(std::get<std::string>(value));
  }
}

std::string ValueText(const PreferenceValue& value) {
  std::string out;
  AppendValueText(value, out);
  return out;
}

// A leading "+" is accepted as other number parsers do; "+-1" is not.
std::string_view SkipPlus(std::string_view text) {
  // from_chars refuses a leading "+", so it is removed here: "+5" becomes "5". "+-1" is left whole
  // and then fails to parse, where stripping it would have let it through as -1.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  text = SkipPlus(text);
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // pointer must be checked too: "12abc" stops after "12" and is refused. "2147483648" fails
  // through ec, as it does not fit an int32.
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Accepts "." or a single "," as the decimal separator, so saves written
// where the comma is the separator still read.
std::optional<float> ParseFloat(std::string_view text) {
  text = SkipPlus(text);
  // The length limit matches buf below and must be checked before the copy into it.
  if (text.empty() || text.size() > 64) return std::nullopt;
  char buf[64];
  std::copy(text.begin(), text.end(), buf);
  const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
  // A comma counts as the decimal separator only when it stands alone: "1,5" reads as 1.5, while
  // "1,234.5" and "1,234,567" are refused because their commas could only group digits.
  if (commas > 1 || (commas == 1 && text.find('.') != std::string_view::npos)) return std::nullopt;
  std::replace(buf, buf + text.size(), ',', '.');
  float value = 0.0f;
  auto [ptr, ec] = std::from_chars(buf, buf + text.size(), value);
  // from_chars accepts "inf" and "nan" as valid text, so the isfinite check is what keeps them out
  // of the table.
  if (ec != std::errc() || ptr != buf + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes no end for b and would read past a
  // shorter one. Only A to Z are folded, whatever the locale.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  return std::nullopt;
}

// ---- escaping --------------------------------------------------------------

void AppendEscaped(std::string_view text, std::string& out) {
  // Backslashes already in the text need no escape of their own. The text \: is written as \\: and
  // Unescape drops just the backslash directly before the colon, which gives \: back.
  for (char c : text) {
    if (c == ':' || c == ';') out.push_back('\\');
    out.push_back(c);
  }
}

// One pass does what replacing "\:" and then "\;" does: a backslash is
// dropped exactly when a ":" or ";" follows it.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == ':' || text[i + 1] == ';')) continue;
    out.push_back(text[i]);
  }
  return out;
}

// Returns views into `text`, which must outlive them. There is always at least one part, even for
// empty text, so callers may use parts[0] unchecked. "a : b : c" gives "a", "b" and "c"; two
// separators in a row give an empty part between them. The separator must not be empty, or the
// loop would never advance.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A short, printable form of a damaged entry for the log.
std::string Shown(std::string_view text) {
  constexpr std::size_t kMax = 48;
  std::string out;
  for (char c : text.substr(0, kMax)) {
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u >= 0x20 && u < 0x7f ? c : '?');
  }
  if (text.size() > kMax) out += "...";
  return out;
}

// ---- parsing one entry -----------------------------------------------------

struct EntryParser {
  PreferenceParseResult& result;

  void Issue(PreferenceIssue::Level level, std::string message) {
    result.issues.push_back({level, std::move(message)});
  }
  void Warn(std::string message) { Issue(PreferenceIssue::Level::Warning, std::move(message)); }

  std::optional<PreferenceValue> Value(const std::string& key, std::string_view tag, std::string_view raw) {
    std::string text = Unescape(raw);
    std::optional<PreferenceValue> value;
    if (tag == kIntTag) {
      if (auto v = ParseInt(text)) value = *v;
    } else if (tag == kFloatTag) {
      if (auto v = ParseFloat(text)) value = *v;
    } else if (tag == kBoolTag) {
      if (auto v = ParseBool(text)) value = *v;
    } else if (tag == kTextTag) {
      value = std::move(text);
    } else {
      // An unknown tag adds two issues, an error naming the type and a warning naming the key.
      Issue(PreferenceIssue::Level::Error, "Unsupported type: " + std::string(tag));
      Warn("Save entry \"" + Shown(key) + "\" skipped: unsupported type");
      return std::nullopt;
    }
    // `text` is moved from only in the text branch, which always sets a value, so it is still
    // whole when quoted in this warning.
    if (!value) {
      Warn("Save entry \"" + Shown(key) + "\" skipped: \"" + Shown(text) + "\" is not a valid " + std::string(tag));
    }
    return value;
  }

  void Entry(std::string_view entryText) {
    // An empty line, or two entry separators in a row, gives empty entries. They are dropped
    // without an issue, so they do not mark the file as damaged.
    if (entryText.empty()) return;
    std::vector<std::string_view> parts = Split(entryText, kFieldSeparator);
    std::string key = Unescape(parts[0]);
    if (key.empty()) return;  // nothing could ever read it
    if (parts.size() < 3) {
      Warn("Save entry \"" + Shown(entryText) + "\" skipped: " + std::to_string(parts.size()) +
           " parts instead of 3");
      return;
    }
    if (parts.size() > 3) {
      Warn("Save entry \"" + Shown(key) + "\" has " + std::to_string(parts.size()) + " parts; using the first 3");
    }
    // The value sits before its tag in the file, hence parts[2] is passed ahead of parts[1].
    std::optional<PreferenceValue> value = Value(key, parts[2], parts[1]);
    if (!value) return;
    // Last one wins: the same as writing the key twice.
    auto [it, added] = result.table.try_emplace(std::move(key), std::move(*value));
    if (!added) {
      Warn("Save key \"" + Shown(it->first) + "\" occurs more than once; the last one is kept");
      // try_emplace leaves its arguments unmoved when the key already exists, so *value still
      // holds the later entry here.
      it->second = std::move(*value);
    }
  }
};

// ---- the process-wide store ------------------------------------------------

struct StoreState {
  bool loaded = false;
  PreferenceTable table;
  bool changed = false;
  bool lastFlushOk = true;
  // The file as the player had it is still on disk (no flush replaced it).
  bool originalOnDisk = false;
  // That file was damaged: copy it aside before replacing it.
  bool keepAsidePending = false;
  std::filesystem::path path;
  std::function<void(const std::string&)> failureListener;
  // Between HoldFlushes and ReleaseFlushes: a flush was asked for and waits.
  bool holding = false;
  bool flushDue = false;
};

StoreState& S() {
  static StoreState state;
  return state;
}

void LogIssues(const std::vector<PreferenceIssue>& issues) {
  for (std::size_t i = 0; i < issues.size() && i < kMaxLoggedIssues; ++i) {
    if (issues[i].level == PreferenceIssue::Level::Error) log::Error("{}", issues[i].message);
    else log::Warn("{}", issues[i].message);
  }
  if (issues.size() > kMaxLoggedIssues) log::Warn("... and {} more save problems", issues.size() - kMaxLoggedIssues);
}

void LoadFile(StoreState& s) {
  files::RemoveStaleTempFiles(s.path);
  // The whole file (a save is small), so a line without its newline, the
  // mark of a file cut short, can be told from a whole one.
  files::ReadResult file = files::ReadFile(s.path, kMaxLineBytes);
  if (file.status == files::ReadStatus::Missing) return;
  s.originalOnDisk = true;
  if (file.status == files::ReadStatus::Failed) {
    log::Error("Cannot read the save, starting from defaults: {}", file.error);
    s.keepAsidePending = true;
    return;
  }
  // A view into file.text, so `file` has to stay alive until ParseLine has copied the keys and
  // values into its own table.
  std::string_view line = file.text;
  const std::size_t newline = line.find('\n');
  const bool ended = newline != std::string_view::npos;
  // The newline is cut first because a "\r" from a two-character line ending sits just before it.
  // Text after the first newline is ignored.
  if (ended) line = line.substr(0, newline);
  if (line.ends_with('\r')) line.remove_suffix(1);               // written on another system
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // a byte-order mark from an editor
  if (line.empty()) {
    log::Warn("Save file {} is empty; starting from defaults", s.path.string());
    return;
  }
  PreferenceParseResult parsed = PreferenceStore::ParseLine(line);
  if (!ended && file.truncated) {
    parsed.issues.push_back({PreferenceIssue::Level::Warning, "Save file's first line is too long; read only the start"});
  } else if (!ended) {
    parsed.issues.push_back({PreferenceIssue::Level::Warning, "Save file ends without its newline; it may be cut short"});
  }
  if (!parsed.issues.empty()) {
    LogIssues(parsed.issues);
    log::Warn("Save file {} is damaged; damaged entries keep their defaults", s.path.string());
    s.keepAsidePending = true;
  }
  // The entries that did parse are kept even when others were damaged, so one bad entry costs only
  // its own value.
  s.table = std::move(parsed.table);
}

StoreState& Loaded() {
  StoreState& s = S();
  if (s.loaded) return s;
  // Set before the attempt, so a load that fails is not repeated on every later call; the store
  // then runs on an empty table.
  s.loaded = true;
  try {
    s.path = files::DataPath(kFileName);
    LoadFile(s);
  } catch (const std::exception& e) {
    s.table.clear();
    log::Error("Cannot load the save, starting from defaults: {}", e.what());
  }
  return s;
}

// A key the file can hold and give back.
bool KeyUsable(std::string_view key) {
  // A newline in a key would end the line in the middle of an entry, and an empty key is skipped
  // on load. Reads with such a key return the default without storing it, and writes are dropped.
  if (!key.empty() && key.find('\n') == std::string_view::npos) return true;
  log::Warn("Save key \"{}\" ignored: keys must be non-empty and on one line", Shown(key));
  return false;
}

void Put(std::string_view key, PreferenceValue value) {
  StoreState& s = Loaded();
  if (!KeyUsable(key)) return;
  auto it = s.table.find(key);
  // The lookup takes the view as it is, so a string is built only for a key that is new.
  if (it == s.table.end()) s.table.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  s.changed = true;
}

template <typename T>
T ReadTyped(std::string_view key, T defaultValue) {
  StoreState& s = Loaded();
  if (!KeyUsable(key)) return defaultValue;
  auto it = s.table.find(key);
  if (it == s.table.end()) {
    s.table.emplace(std::string(key), defaultValue);
    s.changed = true;
    return defaultValue;
  }
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  log::Warn("Save entry \"{}\" holds a {} where a {} was expected; using the default", Shown(key),
            TagOf(it->second), TagOf(PreferenceValue(defaultValue)));
  // Assigning the default also changes the stored type, so the warning appears once for this key
  // and the next read of the same type finds its value.
  it->second = defaultValue;
  s.changed = true;
  // The value just replaced survives only in the file on disk, so that file is copied aside before
  // the next flush overwrites it.
  if (s.originalOnDisk) s.keepAsidePending = true;
  return defaultValue;
}

// Once per damaged file; a failed copy is tried again with the next flush
// for as long as the file is still there.
void KeepDamagedFileAside(StoreState& s) {
  std::filesystem::path keptAs;
  if (files::Result kept = files::KeepAside(s.path, &keptAs); kept) {
    log::Warn("Kept the damaged save as {}", keptAs.string());
    s.keepAsidePending = false;
  } else {
    log::Error("Could not keep the damaged save aside: {}", kept.error);
  }
}

void ReportFlushFailure(StoreState& s, const std::string& reason) {
  log::Error("Cannot save progress: {}", reason);
  // The old flag is read before it is cleared: only the step from working to failing calls the
  // listener, and later failures in the same run are just logged.
  const bool firstOfRun = s.lastFlushOk;
  s.lastFlushOk = false;
  if (!firstOfRun || !s.failureListener) return;
  try {
    s.failureListener(reason);
  } catch (const std::exception& e) {
    log::Error("Save failure listener threw: {}", e.what());
  } catch (...) {
    log::Error("Save failure listener threw");
  }
}

}  // namespace

// ---- line form ---------------------------------------------------------------

PreferenceParseResult PreferenceStore::ParseLine(std::string_view line) {
  PreferenceParseResult result;
  EntryParser parser{result};
  for (std::string_view entry : Split(line, kEntrySeparator)) parser.Entry(entry);
  return result;
}

std::string PreferenceStore::SerializeLine(const PreferenceTable& table) {
  // Sorting pointers avoids copying the entries; they stay valid because the table is not changed
  // here.
  std::vector<const PreferenceTable::value_type*> entries;
  entries.reserve(table.size());
  for (const auto& entry : table) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });

  std::string line;
  line.reserve(table.size() * 40);
  std::string valueText;
  for (const auto* entry : entries) {
    if (!line.empty()) line.append(kEntrySeparator);
    AppendEscaped(entry->first, line);
    line.append(kFieldSeparator);
    valueText.clear();
    AppendValueText(entry->second, valueText);
    AppendEscaped(valueText, line);
    line.append(kFieldSeparator);
    line.append(TagOf(entry->second));
  }
  return line;
}

// ---- typed access --------------------------------------------------------------

int32_t PreferenceStore::ReadInt(std::string_view key, int32_t defaultValue) { return ReadTyped(key, defaultValue); }

float PreferenceStore::ReadFloat(std::string_view key, float defaultValue) { return ReadTyped(key, defaultValue); }

bool PreferenceStore::ReadBool(std::string_view key, bool defaultValue) { return ReadTyped(key, defaultValue); }

std::string PreferenceStore::ReadText(std::string_view key, std::string_view defaultValue) {
  StoreState& s = Loaded();
  if (!KeyUsable(key)) return std::string(defaultValue);
  auto it = s.table.find(key);
  // The stored entry keeps its type: an int 7 comes back as "7" and a true as "True", and the
  // table is left alone.
  if (it != s.table.end()) return ValueText(it->second);
  s.table.emplace(std::string(key), std::string(defaultValue));
  s.changed = true;
  return std::string(defaultValue);
}

void PreferenceStore::WriteInt(std::string_view key, int32_t value) { Put(key, value); }

void PreferenceStore::WriteFloat(std::string_view key, float value) {
  // The file could not give it back; the entry would read as damaged.
  if (!std::isfinite(value)) log::Warn("Save entry \"{}\" set to {}, which will not load again", Shown(key), value);
  Put(key, value);
}

void PreferenceStore::WriteBool(std::string_view key, bool value) { Put(key, value); }

void PreferenceStore::WriteText(std::string_view key, std::string_view value) {
  std::string text(value);
  if (text.find('\n') != std::string::npos) {
    log::Warn("Save entry \"{}\": line breaks stored as spaces", Shown(key));
    std::replace(text.begin(), text.end(), '\n', ' ');
  }
  Put(key, std::move(text));
}

// ---- flushing ----------------------------------------------------------------

void PreferenceStore::Flush() {
  // Loading first matters because the file is replaced by the whole table; entries not yet read
  // would be lost.
  StoreState& s = Loaded();
  if (!s.changed) return;
  // After a failed flush every flush tries at once, so a retry sees its result.
  if (s.holding && s.lastFlushOk) {
    s.flushDue = true;
    return;
  }
  // Cleared before the attempt, so a write that fails is not left due; the next call to Flush
  // tries again.
  s.flushDue = false;
  try {
    // Has to come before the write, which replaces the damaged file at the same path.
    if (s.keepAsidePending && s.originalOnDisk) KeepDamagedFileAside(s);
    std::string line = SerializeLine(s.table);
    // LoadFile takes a missing newline as the sign of a file cut short.
    line.push_back('\n');
    if (files::Result written = files::AtomicWriteFile(s.path, line); !written) {
      ReportFlushFailure(s, written.error);
      return;
    }
  } catch (const std::exception& e) {
    ReportFlushFailure(s, e.what());
    return;
  }
  s.lastFlushOk = true;
  // The file now holds this table, so a wrong type found later no longer calls for a copy.
  s.originalOnDisk = false;
  s.keepAsidePending = false;
}

bool PreferenceStore::LastFlushOk() { return S().lastFlushOk; }

void PreferenceStore::HoldFlushes() { S().holding = true; }

void PreferenceStore::ReleaseFlushes() {
  StoreState& s = S();
  // Cleared before Flush is called, which would otherwise only mark the file due again. When
  // nothing is due, the save is not even loaded.
  s.holding = false;
  if (s.flushDue) Flush();
}

void PreferenceStore::SetFlushFailureListener(std::function<void(const std::string&)> listener) {
  S().failureListener = std::move(listener);
}

// ---- for tests and tools -------------------------------------------------------

std::filesystem::path PreferenceStore::FilePath() { return Loaded().path; }

bool PreferenceStore::Contains(std::string_view key) {
  const StoreState& s = Loaded();
  return s.table.find(key) != s.table.end();
}

std::size_t PreferenceStore::EntryCount() { return Loaded().table.size(); }

// Changes that were not flushed, and a flush still due, are dropped without being written.
void PreferenceStore::ResetForTests() { S() = StoreState{}; }

}  // namespace skyramp
