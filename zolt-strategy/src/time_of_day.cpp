#include <fmt/format.h>

#include <zolt/strategy/time_of_day.hpp>

#include "time_scanner.hpp"

namespace zolt::strategy {

std::optional<TimeOfDay> TimeOfDay::from_hms(std::uint32_t hour, std::uint32_t minute,
                                             std::uint32_t second, std::uint32_t nanosecond) {
  if (hour > 23 || minute > 59 || second > 60 || nanosecond >= kNanosPerSecond) {
    return std::nullopt;
  }
  // A leap second is second 59 with one more whole second of fraction.
  const bool leap = second == 60;
  return TimeOfDay(hour * 3600 + minute * 60 + (leap ? 59 : second),
                   nanosecond + (leap ? kNanosPerSecond : 0));
}

std::expected<TimeOfDay, std::string_view> TimeOfDay::parse(std::string_view text) {
  detail::TimeScanner scan(text);
  scan.skip_blanks();
  const auto hour = scan.number(1, 2);
  if (!hour) return std::unexpected(hour.error());
  if (*hour > 23) return std::unexpected(kTimeOutOfRange);
  scan.skip_blanks();
  if (auto colon = scan.expect(':'); !colon) return std::unexpected(colon.error());
  scan.skip_blanks();
  const auto minute = scan.number(1, 2);
  if (!minute) return std::unexpected(minute.error());
  if (*minute > 59) return std::unexpected(kTimeOutOfRange);
  scan.skip_blanks();
  std::uint32_t second = 0;
  std::uint32_t nanos = 0;
  if (scan.accept(':')) {
    scan.skip_blanks();
    const auto seconds = scan.number(1, 2);
    if (!seconds) return std::unexpected(seconds.error());
    if (*seconds > 60) return std::unexpected(kTimeOutOfRange);
    second = *seconds;
    if (scan.accept('.')) {
      const auto fraction = scan.fraction();
      if (!fraction) return std::unexpected(fraction.error());
      nanos = *fraction;
    }
    scan.skip_blanks();
  }
  if (auto end = scan.finish(); !end) return std::unexpected(end.error());
  return *from_hms(*hour, *minute, second, nanos);
}

std::string TimeOfDay::text() const {
  auto out = fmt::format("{:02}:{:02}:{:02}", hour(), minute(), second());
  const auto nanos = nanosecond();
  if (nanos == 0) return out;
  if (nanos % 1'000'000 == 0) return out + fmt::format(".{:03}", nanos / 1'000'000);
  if (nanos % 1'000 == 0) return out + fmt::format(".{:06}", nanos / 1'000);
  return out + fmt::format(".{:09}", nanos);
}

json::JsonResult<TimeOfDay> decode_json(json::Node value, std::type_identity<TimeOfDay>) {
  return detail::read_time_text(value, &TimeOfDay::parse);
}

}  // namespace zolt::strategy
