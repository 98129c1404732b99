#pragma once
// IST wall-clock instants and holiday sets written the way the calendar's cases are told.
#include <chrono>
#include <cstdint>
#include <set>
#include <zolt/core/ist.hpp>
#include <zolt/core/time.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::engine::testing {

// The week the cases are told in: Monday 2026-01-05 to Monday 2026-01-12.
inline constexpr IstDate kMonday{std::chrono::year{2026} / 1 / 5};
inline constexpr IstDate kTuesday{std::chrono::year{2026} / 1 / 6};
inline constexpr IstDate kFriday{std::chrono::year{2026} / 1 / 9};
inline constexpr IstDate kSaturday{std::chrono::year{2026} / 1 / 10};
inline constexpr IstDate kSunday{std::chrono::year{2026} / 1 / 11};
inline constexpr IstDate kNextMonday{std::chrono::year{2026} / 1 / 12};

// The instant at which the IST wall clock of `date` shows the time.
inline UtcTime ist(IstDate date, int hour, int minute, int second = 0, int millis = 0) {
  return ist_instant(date, std::chrono::hours{hour} + std::chrono::minutes{minute} +
                               std::chrono::seconds{second} + Milliseconds{millis});
}

inline std::int64_t ist_ms(IstDate date, int hour, int minute, int second = 0) {
  return utc_ms(ist(date, hour, minute, second));
}

inline strategy::TimeOfDay time_of_day(std::uint32_t hour, std::uint32_t minute,
                                       std::uint32_t second = 0) {
  return *strategy::TimeOfDay::from_hms(hour, minute, second);
}

// Every Monday to Friday from `first` to `last`, both included.
inline std::set<IstDate> weekdays_between(IstDate first, IstDate last) {
  std::set<IstDate> days;
  for (IstDate day = first; day <= last; day = add_days(day, 1)) {
    if (!is_weekend(day)) days.insert(day);
  }
  return days;
}

}  // namespace zolt::engine::testing
