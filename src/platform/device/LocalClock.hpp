#pragma once
// The device's local calendar date and time, to the second. Tests replace the
// source to stand exactly on a boundary (midnight of a release date).
#include <compare>
#include <functional>

namespace skyramp {

struct LocalDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  auto operator<=>(const LocalDateTime&) const = default;

  // The earliest representable moment, 0001-01-01 00:00:00.
  static constexpr LocalDateTime Min() { return {}; }
  // Midnight of a calendar date; false when the three do not form a date.
  static bool Midnight(int year, int month, int day, LocalDateTime& out);
};

class LocalClock {
 public:
  static LocalDateTime Now();
  // nullptr goes back to the system clock.
  static void SetSourceForTests(std::function<LocalDateTime()> source);
};

}  // namespace skyramp
