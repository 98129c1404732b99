#pragma once
// Instants as the program keeps them: UTC milliseconds since 1970-01-01T00:00:00Z, the form that
// storage and the wire carry.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolt {

using Milliseconds = std::chrono::milliseconds;
// An instant in UTC with millisecond precision.
using UtcTime = std::chrono::sys_time<Milliseconds>;
// An instant with the full precision some outside texts carry (broker ticks, RFC 3339 fractions).
// Its range is 1677-09-21 to 2262-04-11, which every instant a trader deals with falls in.
using PreciseTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// The calendar range of instants: the years 0000 to 9999, so that every instant has an RFC 3339
// text with a four-digit year.
inline constexpr std::chrono::sys_days kFirstCalendarDay{std::chrono::year{0} / 1 / 1};
inline constexpr std::chrono::sys_days kLastCalendarDay{std::chrono::year{9999} / 12 / 31};

// Compares whole days, so no precision can overflow.
template <class Duration>
constexpr bool in_calendar_range(std::chrono::sys_time<Duration> t) {
  const auto day = std::chrono::floor<std::chrono::days>(t);
  return day >= kFirstCalendarDay && day <= kLastCalendarDay;
}

// A stored time: a signed count of milliseconds since the epoch. Never fails: a count whose date
// falls outside the calendar range reads as the epoch. Negative counts lie before the epoch, so
// -1 is 1969-12-31T23:59:59.999Z.
constexpr UtcTime time_from_utc_ms(std::int64_t ms) {
  const UtcTime t{Milliseconds{ms}};
  return in_calendar_range(t) ? t : UtcTime{};
}

constexpr std::int64_t utc_ms(UtcTime t) { return t.time_since_epoch().count(); }

// A calendar date as "YYYY-MM-DD", for example 2025-01-30.
std::string format_date(std::chrono::year_month_day date);
// Reads exactly "YYYY-MM-DD" naming a real calendar day; anything else (2025-02-30, 2025-1-30,
// surrounding blanks) gives nothing.
std::optional<std::chrono::year_month_day> parse_date(std::string_view text);

}  // namespace zolt
