#pragma once
// The daily reward's clock arithmetic, kept apart from the screen so it can
// be tested on any date.
//
// Stored claim moment: the decimal text of a signed 64-bit date-time in the
// binary form of local times: the moment in UTC, in 100 ns ticks since
// 0001-01-01 00:00:00, with bit 63 set as the local-time marker (so the text
// is always negative). Reading masks off the two top bits and converts the
// UTC moment to local time with the current time-zone rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/LocalClock.hpp"

namespace skyramp::daily {

inline constexpr float kDaySeconds = 86400.0f;

// The stored form of a local time; nullopt when it has no UTC moment.
std::optional<int64_t> ToBinary(const LocalDateTime& local);
std::string ToStoredText(const LocalDateTime& local);
// nullopt for text that is not a whole 64-bit decimal number.
std::optional<LocalDateTime> FromStoredText(std::string_view text);

// Wall-clock seconds from `earlier` to `later` (negative when it is before).
int64_t SecondsBetween(const LocalDateTime& later, const LocalDateTime& earlier);

struct Countdown {
  int32_t hours = 0;    // 0..23: a day or more shows its hours modulo 24
  int32_t minutes = 0;
  int32_t seconds = 0;
  bool available = false;
};

// One countdown step: `remaining` less the frame's game time, with anything
// under one second taken as zero. Returns the new remaining time.
float Step(float remaining, float frameSeconds);
// The shown parts of a remaining time (available exactly at zero).
Countdown Split(float remaining);

}  // namespace skyramp::daily
