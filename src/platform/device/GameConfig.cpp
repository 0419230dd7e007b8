/*
 * Finds, reads and checks the JSON game configuration, starting from the defaults in GameConfig
 * and replacing one setting at a time. A bad entry costs only that setting and a warning, while a
 * file that can't be read or parsed yields the full defaults. LoadGameConfig hands the text to
 * ParseGameConfig, which gives each top-level object to its own reader through a Section. A
 * Section remembers the keys it was asked for, so each reader has to finish its lookups before
 * calling WarnUnknown. The result takes effect only once it is passed to SetActive.
 */
#include "platform/device/GameConfig.hpp"

#include <unistd.h>

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"
#include "platform/device/LocalClock.hpp"

namespace skyramp {

namespace {

using Json = nlohmann::json;

// A config file is a few kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxConfigBytes = 1u << 20;
constexpr std::size_t kMaxTextLength = 200;
constexpr std::size_t kMaxLinkLength = 512;

// Built with the defaults on first use, so Active() has values to return even before a file is
// loaded.
GameConfig& ActiveSlot() {
  static GameConfig config;
  return config;
}

bool HasControlChars(std::string_view s) {
  // The bytes are read as unsigned because a UTF-8 byte such as 0xC3 would be negative in a signed
  // char and pass for a control character.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

bool IsPlainText(std::string_view s) { return !s.empty() && s.size() <= kMaxTextLength && !HasControlChars(s); }

bool IsIdentifier(std::string_view s) {
  if (s.empty() || s.size() > 128) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
  return true;
}

bool IsDigits(std::string_view s) {
  if (s.empty() || s.size() > 32) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

}  // namespace

// Accepts two or more segments joined by dots, each starting with a letter: "com.game" passes,
// "game" has too few segments and "com.2d" starts one with a digit.
bool IsPackageId(std::string_view s) {
  if (s.empty() || s.size() > 255) return false;
  int segments = 0;
  std::size_t start = 0;
  // The <= matters for a trailing dot: in "a.b." the last start equals the size, which gives an
  // empty segment and a refusal.
  while (start <= s.size()) {
    const std::size_t dot = s.find('.', start);
    const std::string_view seg = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (seg.empty() || !std::isalpha(static_cast<unsigned char>(seg[0]))) return false;
    for (unsigned char c : seg)
      if (!std::isalnum(c) && c != '_') return false;
    ++segments;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return segments >= 2;
}

namespace {

// Shortened for a warning; config values other than secrets may be shown.
std::string Shown(const Json& v) {
  // The dump escapes everything outside ASCII, so cutting at 57 bytes can't split a character, and
  // invalid UTF-8 is replaced instead of throwing. 57 bytes plus the dots make 60.
  std::string s = v.dump(-1, ' ', true, Json::error_handler_t::replace);
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// Walks one JSON object, warning about entries of the wrong kind and about
// entries it does not know.
class Section {
 public:
  // A null obj stands for an absent section: each lookup then finds nothing and the defaults stay.
  // The JSON object and the source text are not copied, so both must outlive the Section.
  Section(const Json* obj, std::string path, std::string_view source)
      : obj_(obj), path_(std::move(path)), source_(source) {}

  const Json* Get(std::string_view key) {
    // The key is noted even when it is absent or its value turns out bad, so WarnUnknown doesn't
    // report an entry that already has its own warning.
    known_.insert(std::string(key));
    if (!obj_) return nullptr;
    auto it = obj_->find(key);
    return it == obj_->end() ? nullptr : &*it;
  }
  std::string PathOf(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }

  void Warn(std::string_view key, std::string_view why) const {
    log::Warn("{}: {} {}; the default is used", source_, PathOf(key), why);
  }

  // A string that passes `valid`; otherwise the default stays.
  template <typename Valid>
  void Text(std::string_view key, std::string& out, Valid valid, std::string_view what) {
    const Json* v = Get(key);
    if (!v) return;
    if (!v->is_string()) return Warn(key, "must be a string");
    const auto& s = v->get_ref<const std::string&>();
    if (!valid(s)) return Warn(key, std::string("is not ") + std::string(what) + " (" + Shown(*v) + ")");
    out = s;
  }
  void Flag(std::string_view key, bool& out) {
    const Json* v = Get(key);
    if (!v) return;
    if (!v->is_boolean()) return Warn(key, "must be true or false (" + Shown(*v) + ")");
    out = v->get<bool>();
  }
  // Whole numbers only; 2024.0 is refused like "2024".
  bool Int(std::string_view key, int& out) {
    // An absent key returns true and leaves out as it was; false means an entry was there but
    // unusable. ReadReleaseDate depends on this difference.
    const Json* v = Get(key);
    if (!v) return true;
    if (!v->is_number_integer()) {
      Warn(key, "must be a whole number (" + Shown(*v) + ")");
      return false;
    }
    // Positive numbers come as unsigned; ones past int64 must not wrap.
    const bool huge = v->is_number_unsigned() && v->get<uint64_t>() > uint64_t{std::numeric_limits<int64_t>::max()};
    // Converted directly, 18446744073709551615 would become -1 and pass the range test below. Held
    // at the int64 maximum, it is refused as out of range.
    const int64_t n = huge ? std::numeric_limits<int64_t>::max() : v->get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
      Warn(key, "is out of range (" + Shown(*v) + ")");
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }
  // Never shows the value, nor why a value looks wrong beyond its kind.
  void Key(std::string_view key, Secret& out) {
    const Json* v = Get(key);
    if (!v) return;
    if (!v->is_string()) return Warn(key, "must be a string");
    const auto& s = v->get_ref<const std::string&>();
    // An empty string passes this check and is stored as the key.
    if (s.size() > 256 || HasControlChars(s)) return Warn(key, "is not a usable key");
    out = Secret(s);
  }
  // A sub-object; a missing one is fine, a non-object one is warned about.
  Section Child(std::string_view key) {
    const Json* v = Get(key);
    if (v && !v->is_object()) {
      Warn(key, "must be an object");
      v = nullptr;
    }
    // Even a missing or wrong entry gives a usable Section, so readers need no null checks. The
    // path grows with each level, as in "ads.firstNetwork", and appears in the warnings.
    return Section(v, PathOf(key), source_);
  }
  // Call this after the last lookup, Child() included; a key not asked for by then is reported as
  // unknown.
  void WarnUnknown() const {
    if (!obj_) return;
    for (auto it = obj_->begin(); it != obj_->end(); ++it)
      if (!known_.count(it.key())) log::Warn("{}: unknown entry {} is ignored", source_, PathOf(it.key()));
  }

 private:
  const Json* obj_;
  std::string path_;
  std::string_view source_;
  std::set<std::string, std::less<>> known_;
};

void ReadReleaseDate(Section s, GameConfig& c) {
  // The date is taken as a whole or not at all. Parts that are absent come from the defaults, so a
  // file giving only a day is checked together with the default month and year.
  int day = c.releaseDay, month = c.releaseMonth, year = c.releaseYear;
  // A single & reads all three parts even after one fails. With && a bad day would leave month and
  // year unread, and WarnUnknown would then call them unknown.
  const bool ok = s.Int("day", day) & s.Int("month", month) & s.Int("year", year);
  LocalDateTime midnight;
  if (!ok) {
    log::Warn("releaseDate: the default date {}-{:02}-{:02} is used", c.releaseYear, c.releaseMonth, c.releaseDay);
  } else if (!LocalDateTime::Midnight(year, month, day, midnight)) {
    log::Warn("releaseDate: {}-{:02}-{:02} is not a calendar date; the default date {}-{:02}-{:02} is used", year,
              month, day, c.releaseYear, c.releaseMonth, c.releaseDay);
  } else {
    c.releaseDay = day;
    c.releaseMonth = month;
    c.releaseYear = year;
  }
  s.WarnUnknown();
}

// Each network is a nested object with its own unknown-entry check; the last call covers only the
// names directly under "ads".
void ReadAds(Section s, GameConfig& c) {
  Section first = s.Child("firstNetwork");
  first.Text("banner", c.bannerPlacement, IsPlainText, "a placement name");
  first.Text("banner02", c.banner02Placement, IsPlainText, "a placement name");
  first.Text("bannerRect", c.bannerRectPlacement, IsPlainText, "a placement name");
  first.Text("interstitial", c.interstitialPlacement, IsPlainText, "a placement name");
  first.Text("rewarded", c.rewardedPlacement, IsPlainText, "a placement name");
  first.WarnUnknown();
  Section second = s.Child("secondNetwork");
  second.Text("gameId", c.secondNetworkGameId, IsDigits, "a game id (digits)");
  second.Text("defaultPlacement", c.secondDefaultPlacement, IsIdentifier, "a placement id");
  second.Text("rewardedPlacement", c.secondRewardedPlacement, IsIdentifier, "a placement id");
  second.WarnUnknown();
  s.WarnUnknown();
}

void ReadLinks(Section s, GameConfig& c) {
  s.Text("gamePage", c.gamePageLink, IsSafeLink, "an https link");
  s.Text("developerPage", c.developerPageLink, IsSafeLink, "an https link");
  s.Text("servicesAppPage", c.servicesAppPageLink, IsSafeLink, "an https link");
  if (const Json* promo = s.Get("promotion")) {
    if (!promo->is_array()) {
      s.Warn("promotion", "must be a list of links");
    } else {
      if (promo->size() != c.promotionLinks.size())
        log::Warn("links.promotion holds {} links, {} are used; the rest keep their defaults", promo->size(),
                  c.promotionLinks.size());
      // Stops at the shorter of the two lists. Entries match by position, so a bad link at index 1
      // leaves only slot 1 at its default and doesn't shift the later ones.
      for (std::size_t i = 0; i < c.promotionLinks.size() && i < promo->size(); ++i) {
        const Json& v = (*promo)[i];
        if (v.is_string() && IsSafeLink(v.get_ref<const std::string&>()))
          c.promotionLinks[i] = v.get<std::string>();
        else
          log::Warn("links.promotion[{}] is not an https link ({}); the default is used", i, Shown(v));
      }
    }
  }
  s.WarnUnknown();
}

void ReadAchievements(const Json& list, GameConfig& c) {
  if (list.size() != c.achievements.size())
    log::Warn("gameServices.achievements holds {} entries, {} are used; the rest keep their defaults", list.size(),
              c.achievements.size());
  for (std::size_t i = 0; i < c.achievements.size() && i < list.size(); ++i) {
    const Json& e = list[i];
    const auto name = e.is_object() ? e.find("name") : e.end();
    const auto id = e.is_object() ? e.find("id") : e.end();
    // The is_object() test comes first and && stops there for other kinds, so neither iterator is
    // dereferenced unless it points at an entry.
    const bool ok = e.is_object() && name != e.end() && name->is_string() && IsPlainText(name->get_ref<const std::string&>()) &&
                    id != e.end() && id->is_string() && IsIdentifier(id->get_ref<const std::string&>());
    if (!ok) {
      log::Warn("gameServices.achievements[{}] needs a name and an id ({}); the default is used", i, Shown(e));
      continue;
    }
    // Name and id are replaced together; an entry with only one of them valid keeps the default
    // pair, so the two can't come from different achievements.
    c.achievements[i] = {name->get<std::string>(), id->get<std::string>()};
  }
}

void ReadGameServices(Section s, GameConfig& c) {
  s.Text("appPackage", c.servicesAppPackage, IsPackageId, "a package id");
  s.Flag("appMissing", c.servicesAppMissing);
  s.Text("leaderboardId", c.leaderboardId, IsIdentifier, "an id");
  if (const Json* list = s.Get("achievements")) {
    if (list->is_array())
      ReadAchievements(*list, c);
    else
      s.Warn("achievements", "must be a list");
  }
  s.WarnUnknown();
}

void ReadAnalytics(Section s, GameConfig& c) {
  // Both keys go through Key() rather than Text(), because Text() quotes a refused value in the
  // log.
  s.Key("gameKey", c.analyticsGameKey);
  s.Key("secretKey", c.analyticsSecretKey);
  s.Flag("developerKeys", c.developerKeys);
  s.WarnUnknown();
}

void ReadReview(Section s, GameConfig& c) {
  s.Flag("requestFails", c.reviewRequestFails);
  s.Flag("launchFails", c.reviewLaunchFails);
  s.WarnUnknown();
}

}  // namespace

std::array<AchievementConfig, kAchievementSlots> GameConfig::DefaultAchievements() {
  std::array<AchievementConfig, kAchievementSlots> a{{
      {"Complete level 2", "achievement_complete_level_02"},
      {"Complete level 10", "achievement_complete_level_10"},
      {"Complete level 25", "achievement_complete_level_25"},
      {"Complete level 60", "achievement_complete_level_60"},
      {"Complete level 100", "achievement_complete_level_100"},
      {"Unlock car 4", "achievement_unlock_car_4"},
      {"Unlock car 8", "achievement_unlock_car_8"},
      {"Unlock all cars", "achievement_unlock_all_cars"},
  }};
  // Fills the slots after the eight named ones, counting from one: i = 8 gives "Achievement 9"
  // with id "achievement_slot_09", and i = 9 gives "achievement_slot_10" with no added zero.
  for (std::size_t i = 8; i < a.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    a[i] = {"Achievement " + n, "achievement_slot_" + std::string(i + 1 < 10 ? "0" : "") + n};
  }
  return a;
}

const GameConfig& GameConfig::Active() { return ActiveSlot(); }
// Assigns into the same object, so references obtained earlier from Active() see the new values.
void GameConfig::SetActive(GameConfig config) { ActiveSlot() = std::move(config); }

GameConfig ParseGameConfig(std::string_view text, std::string_view source) {
  GameConfig c;
  try {
    // With exceptions off, a syntax error comes back as a discarded value, which is tested next.
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
      log::Warn("{} is not valid JSON; the built-in configuration is used", source);
      return c;
    }
    if (!root.is_object()) {
      log::Warn("{} does not hold a JSON object; the built-in configuration is used", source);
      return c;
    }
    // The sections point into root, so it has to stay alive until the last reader is done.
    Section top(&root, "", source);
    ReadReleaseDate(top.Child("releaseDate"), c);
    ReadAds(top.Child("ads"), c);
    ReadLinks(top.Child("links"), c);
    ReadGameServices(top.Child("gameServices"), c);
    ReadAnalytics(top.Child("analytics"), c);
    ReadReview(top.Child("review"), c);
    top.WarnUnknown();
  } catch (const std::exception& e) {
    // Not expected: every read above checks its kind first.
    log::Warn("{} could not be read ({}); the built-in configuration is used", source, e.what());
    // Returns fresh defaults rather than c, which may already hold settings from the readers that
    // ran before the exception.
    return GameConfig{};
  }
  return c;
}

GameConfig LoadGameConfig(const std::filesystem::path& path) {
  if (path.empty()) {
    log::Warn("no assets/config/game.json was found; the built-in configuration is used");
    return GameConfig{};
  }
  const std::string source = path.string();
  // One byte over the limit is requested because ReadFile marks a text that reaches its maximum as
  // truncated. A file of exactly kMaxConfigBytes is therefore still accepted, and one byte more is
  // refused.
  const files::ReadResult r = files::ReadFile(path, kMaxConfigBytes + 1);
  if (r.status == files::ReadStatus::Missing) {
    log::Warn("no game configuration at {}; the built-in configuration is used", source);
    return GameConfig{};
  }
  if (r.status == files::ReadStatus::Failed) {
    log::Warn("{} could not be read ({}); the built-in configuration is used", source, r.error);
    return GameConfig{};
  }
  if (r.truncated || r.text.size() > kMaxConfigBytes) {
    log::Warn("{} is larger than {} bytes; the built-in configuration is used", source, kMaxConfigBytes);
    return GameConfig{};
  }
  return ParseGameConfig(r.text, source);
}

std::filesystem::path FindGameConfigFile() {
  namespace fs = std::filesystem;
  const fs::path rel = fs::path("assets") / "config" / "game.json";
  std::error_code ec;
  std::vector<fs::path> roots;
  // The working directory comes first, so a configuration there wins over one beside the program.
  if (auto cwd = fs::current_path(ec); !ec) roots.push_back(cwd);
  if (auto exe = fs::read_symlink("/proc/self/exe", ec); !ec) {
    // Climbs from the program's folder to the root: for /opt/game/bin/app it adds /opt/game/bin,
    // /opt/game, /opt and /. This finds the assets when the program sits in a subfolder.
    for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
      roots.push_back(p);
      // The parent of "/" is "/" itself, so without this stop the loop would not end.
      if (p == p.root_path()) break;
    }
  }
  for (const auto& root : roots) {
    const fs::path candidate = root / rel;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  // LoadGameConfig takes the empty path as "not found" and uses the defaults.
  return {};
}

bool IsSafeLink(std::string_view link) {
  constexpr std::string_view kScheme = "https://";
  // A bare scheme with nothing after it is refused here, as are links over kMaxLinkLength bytes.
  if (link.size() <= kScheme.size() || link.size() > kMaxLinkLength) return false;
  if (link.substr(0, kScheme.size()) != kScheme) return false;
  // Refuses spaces, control characters, quotes, backslashes, backticks and angle brackets anywhere
  // in the link, not just in the host.
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
  // A host must follow the scheme: letters, digits, dots and dashes.
  const std::string_view rest = link.substr(kScheme.size());
  // The host ends at the first path, query, fragment or port mark: "host:443/a" gives "host". With
  // none of them, end is npos and the whole rest is the host.
  const std::size_t end = rest.find_first_of("/?#:");
  const std::string_view host = rest.substr(0, end);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  return true;
}

}  // namespace skyramp
