#pragma once
// India Standard Time: a fixed offset of +05:30 with no daylight saving, so every IST wall-clock
// time names exactly one instant and the conversions below are plain arithmetic. Market logic
// (trading day, session times, day roll) runs on IST dates and times of day.
#include <chrono>
#include <zolt/core/time.hpp>

namespace zolt {

inline constexpr std::chrono::minutes kIstOffset{5 * 60 + 30};

// The IST calendar date of an instant: 2025-01-30T18:29:59.999Z is 2025-01-30, 18:30:00Z is
// already 2025-01-31.
template <class Duration>
constexpr std::chrono::year_month_day ist_date(std::chrono::sys_time<Duration> t) {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t + kIstOffset)};
}

template <class Duration>
constexpr std::chrono::weekday ist_weekday(std::chrono::sys_time<Duration> t) {
  return std::chrono::weekday{std::chrono::floor<std::chrono::days>(t + kIstOffset)};
}

// Time since 00:00 IST of the instant's IST date, in [0, 24 h), with the instant's precision.
template <class Duration>
constexpr auto ist_time_of_day(std::chrono::sys_time<Duration> t) {
  const auto local = t + kIstOffset;
  return local - std::chrono::floor<std::chrono::days>(local);
}

// Whole minutes since 00:00 IST: 0 at midnight, 555 at 09:15, 1439 at 23:59:59.
template <class Duration>
constexpr int ist_minutes_of_day(std::chrono::sys_time<Duration> t) {
  return static_cast<int>(std::chrono::floor<std::chrono::minutes>(ist_time_of_day(t)).count());
}

// The instant at which the IST date reaches the time of day; a time of day of 24 h or more runs
// into the following days. Keeps the precision of the time of day.
template <class Duration>
constexpr auto ist_instant(std::chrono::year_month_day date, Duration time_of_day) {
  return std::chrono::sys_days{date} + time_of_day - kIstOffset;
}

// 00:00 IST of the date as a UTC instant: 18:30Z of the day before.
constexpr UtcTime ist_midnight(std::chrono::year_month_day date) {
  return ist_instant(date, Milliseconds{0});
}

}  // namespace zolt
