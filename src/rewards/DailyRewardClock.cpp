/*
 * Turns local date-times into the stored claim text and back, and does the countdown arithmetic in
 * seconds. ToStoredText goes through ToBinary and FromStoredText undoes it, both relying on the C
 * library's time-zone rules. SecondsBetween compares two wall-clock readings with no time zone at
 * all, while Step and Split share the rule that less than one second counts as zero. Nothing is
 * kept between calls, so the caller holds the remaining time.
 */
#include "rewards/DailyRewardClock.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace skyramp::daily {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;
constexpr uint64_t kLocalMarker = uint64_t{1} << 63;
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;

// Reads the fields as if they were UTC, so a daylight-saving change between two readings makes
// their difference an hour more or less than the time that really passed.
int64_t WallSeconds(const LocalDateTime& t) {
  using namespace std::chrono;
  const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
  const int64_t days = sys_days{ymd}.time_since_epoch().count();
  return days * 86400 + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 + t.second;
}

}  // namespace

std::optional<int64_t> ToBinary(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // -1 lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  const std::time_t utc = std::mktime(&tm);
  // mktime returns -1 on failure but also for 1969-12-31 23:59:59 UTC, which falls in local year
  // 1969 or 1970 depending on the zone, so -1 is accepted for those two years.
  if (utc == static_cast<std::time_t>(-1) && !(local.year == 1969 || local.year == 1970)) return std::nullopt;
  const int64_t seconds = int64_t{utc} + kUnixEpochSeconds;
  // The upper limit keeps the tick count within 62 bits, so the multiplication cannot overflow and
  // the marker bit stays separate.
  if (seconds < 0 || seconds > static_cast<int64_t>(kTickMask / kTicksPerSecond)) return std::nullopt;
  const uint64_t bits = static_cast<uint64_t>(seconds * kTicksPerSecond) | kLocalMarker;
  return static_cast<int64_t>(bits);
}

std::string ToStoredText(const LocalDateTime& local) {
  const auto binary = ToBinary(local);
  return binary ? std::to_string(*binary) : std::string();
}

std::optional<LocalDateTime> FromStoredText(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 and is turned
  // down only by the ptr test.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  const uint64_t ticks = static_cast<uint64_t>(value) & kTickMask;
  const std::time_t utc = static_cast<std::time_t>(static_cast<int64_t>(ticks / kTicksPerSecond) - kUnixEpochSeconds);
  std::tm tm{};
  if (::localtime_r(&utc, &tm) == nullptr) return std::nullopt;
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t SecondsBetween(const LocalDateTime& later, const LocalDateTime& earlier) {
  return WallSeconds(later) - WallSeconds(earlier);
}

float Step(float remaining, float frameSeconds) {
  float r = remaining - frameSeconds;
  if (!(r >= 1.0f)) r = 0.0f;  // also catches a value that is not a number
  return r;
}

Countdown Split(float remaining) {
  Countdown c;
  if (!(remaining >= 1.0f)) {  // under a second (or not a number) is zero
    c.available = true;
    return c;
  }
  // Parts of the time span, to the nearest millisecond.
  const double ms = std::min<double>(std::round(double{remaining} * 1000.0), 9.0e15);
  // Rounding can carry over: 59.9996 becomes 60000 ms, then 60 s, shown as 1 minute 0 seconds. The
  // cap above keeps an infinite value inside the integer range.
  const auto total = static_cast<int64_t>(ms) / 1000;
  c.hours = static_cast<int32_t>(total / 3600 % 24);
  c.minutes = static_cast<int32_t>(total / 60 % 60);
  c.seconds = static_cast<int32_t>(total % 60);
  return c;
}

}  // namespace skyramp::daily
