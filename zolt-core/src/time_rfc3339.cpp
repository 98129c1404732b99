#include <fmt/format.h>

#include <zolt/core/rfc3339.hpp>

#include "time_digits.hpp"

namespace zolt {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::hh_mm_ss;
using std::chrono::seconds;
using std::chrono::sys_seconds;
using std::chrono::year_month_day;

constexpr std::uint32_t kNanosPerSecond = 1'000'000'000;
constexpr std::string_view kMinusSign = "\u2212";

// An RFC 3339 text read into whole UTC seconds and the nanoseconds within that second.
struct Reading {
  sys_seconds seconds;
  std::uint32_t nanos;
};

// The fraction after the point: at least one digit, the first nine taken as nanoseconds.
std::optional<std::uint32_t> read_fraction(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  std::uint32_t nanos = 0;
  std::uint32_t scale = kNanosPerSecond;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (scale > 1) {
      scale /= 10;
      nanos += static_cast<std::uint32_t>(text[pos] - '0') * scale;
    }
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return nanos;
}

// The zone offset east of UTC: "Z", "z", or a sign with "HH:MM".
std::optional<std::chrono::minutes> read_offset(std::string_view text, std::size_t pos) {
  const std::string_view rest = text.substr(pos);
  if (rest == "Z" || rest == "z") return std::chrono::minutes{0};
  int sign = 0;
  std::string_view hours_minutes;
  if (rest.starts_with('+') || rest.starts_with('-')) {
    sign = rest[0] == '+' ? 1 : -1;
    hours_minutes = rest.substr(1);
  } else if (rest.starts_with(kMinusSign)) {
    sign = -1;
    hours_minutes = rest.substr(kMinusSign.size());
  } else {
    return std::nullopt;
  }
  if (hours_minutes.size() != 5 || hours_minutes[2] != ':') return std::nullopt;
  const auto hours = detail::read_digits(hours_minutes, 0, 2);
  const auto minutes = detail::read_digits(hours_minutes, 3, 2);
  if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  return std::chrono::minutes{sign * (*hours * 60 + *minutes)};
}

std::optional<Reading> read_rfc3339(std::string_view text) {
  if (text.size() < 20) return std::nullopt;
  const auto date = parse_date(text.substr(0, 10));
  const char separator = text[10];
  if (!date || (separator != 'T' && separator != 't' && separator != ' ')) return std::nullopt;
  if (text[13] != ':' || text[16] != ':') return std::nullopt;
  const auto hour = detail::read_digits(text, 11, 2);
  const auto minute = detail::read_digits(text, 14, 2);
  const auto second = detail::read_digits(text, 17, 2);
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  std::size_t pos = 19;
  std::uint32_t nanos = 0;
  if (text[pos] == '.') {
    const auto fraction = read_fraction(text, ++pos);
    if (!fraction) return std::nullopt;
    nanos = *fraction;
  }
  const auto offset = read_offset(text, pos);
  if (!offset) return std::nullopt;
  const sys_seconds local = std::chrono::sys_days{*date} + std::chrono::hours{*hour} +
                            std::chrono::minutes{*minute} + seconds{*second};
  return Reading{local - *offset, nanos};
}

}  // namespace

namespace detail {

std::string format_rfc3339(sys_seconds seconds, std::uint32_t nanos, UtcSuffix suffix) {
  if (!in_calendar_range(seconds)) {
    seconds = sys_seconds{};
    nanos = 0;
  }
  const auto day = floor<days>(seconds);
  const hh_mm_ss<std::chrono::seconds> time{seconds - day};
  std::string text =
      fmt::format("{}T{:02}:{:02}:{:02}", format_date(year_month_day{day}), time.hours().count(),
                  time.minutes().count(), time.seconds().count());
  if (nanos % 1'000'000 == 0) {
    if (nanos != 0) text += fmt::format(".{:03}", nanos / 1'000'000);
  } else if (nanos % 1'000 == 0) {
    text += fmt::format(".{:06}", nanos / 1'000);
  } else {
    text += fmt::format(".{:09}", nanos);
  }
  text += suffix == UtcSuffix::Z ? "Z" : "+00:00";
  return text;
}

}  // namespace detail

std::optional<UtcTime> parse_rfc3339(std::string_view text) {
  const auto reading = read_rfc3339(text);
  if (!reading || !in_calendar_range(reading->seconds)) return std::nullopt;
  return UtcTime{reading->seconds} + Milliseconds{reading->nanos / 1'000'000};
}

std::optional<PreciseTime> parse_rfc3339_precise(std::string_view text) {
  const auto reading = read_rfc3339(text);
  if (!reading) return std::nullopt;
  std::int64_t nanos = 0;
  if (__builtin_mul_overflow(reading->seconds.time_since_epoch().count(),
                             std::int64_t{kNanosPerSecond}, &nanos) ||
      __builtin_add_overflow(nanos, std::int64_t{reading->nanos}, &nanos)) {
    return std::nullopt;
  }
  return PreciseTime{std::chrono::nanoseconds{nanos}};
}

}  // namespace zolt
