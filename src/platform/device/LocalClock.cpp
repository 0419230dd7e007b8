/*
 * Supplies the current local time from a replaceable source or the system clock, and builds
 * midnight values only for dates that exist.
 */
#include "platform/device/LocalClock.hpp"

#include <chrono>
#include <ctime>

namespace skyramp {

namespace {
std::function<LocalDateTime()>& Source() {
  static std::function<LocalDateTime()> s;
  return s;
}
}  // namespace

bool LocalDateTime::Midnight(int year, int month, int day, LocalDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // The ranges above let 29 February 2023 through; the calendar check rejects it, leaving out
  // untouched.
  if (!ymd.ok()) return false;
  out = LocalDateTime{year, month, day, 0, 0, 0};
  return true;
}

LocalDateTime LocalClock::Now() {
  if (Source()) return Source()();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // A failed conversion yields the earliest moment, which sorts before every other date.
  if (::localtime_r(&now, &tm) == nullptr) return LocalDateTime::Min();
  // tm counts years from 1900 and months from 0.
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void LocalClock::SetSourceForTests(std::function<LocalDateTime()> source) { Source() = std::move(source); }

}  // namespace skyramp
