#pragma once
// RFC 3339 texts of UTC instants: the one writer every JSON reply, setting and log line uses, and
// the reader for texts that come from outside.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/time.hpp>

namespace zolt {

// How the writer marks UTC: "Z", or the numeric offset "+00:00".
enum class UtcSuffix { Z, PlusZero };

namespace detail {
std::string format_rfc3339(std::chrono::sys_seconds seconds, std::uint32_t nanos, UtcSuffix suffix);
}

// Date, "T", time, a fraction only when the sub-second part is not zero (3, 6 or 9 digits, the
// fewest that show it exactly), then the suffix:
//   2026-05-04T03:45:12Z            whole second
//   2026-05-04T03:45:12.250Z        whole milliseconds (all a UtcTime can carry)
//   2026-05-04T03:45:12.250001Z     whole microseconds
//   2026-05-04T03:45:12.000000001Z  anything finer
//   2026-05-04T03:45:12.250+00:00   with UtcSuffix::PlusZero
// An instant outside the calendar range has no such text and is written as the epoch,
// 1970-01-01T00:00:00Z, as stored times outside the range read.
template <class Duration>
std::string format_rfc3339(std::chrono::sys_time<Duration> t, UtcSuffix suffix = UtcSuffix::Z) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(t);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(t - seconds);
  return detail::format_rfc3339(seconds, static_cast<std::uint32_t>(nanos.count()), suffix);
}

// Reads an RFC 3339 date-time and converts it to UTC: "YYYY-MM-DD", then "T", "t" or one blank,
// then "HH:MM:SS" (a second of 60 is a leap second and reads as the start of the next minute),
// an optional "." with one or more digits (digits past the ninth are ignored), then "Z", "z" or
// a sign ("+", "-" or the minus sign U+2212) with "HH:MM". Nothing may come before or after.
// Gives nothing for any other text, an impossible date or time, or an instant outside the
// result type's range; the UtcTime form drops the part of the fraction below a millisecond.
std::optional<UtcTime> parse_rfc3339(std::string_view text);
std::optional<PreciseTime> parse_rfc3339_precise(std::string_view text);

}  // namespace zolt
