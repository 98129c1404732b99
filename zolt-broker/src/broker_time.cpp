#include <array>
#include <string>
#include <zolt/broker/broker_time.hpp>
#include <zolt/core/ist.hpp>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/unicode_space.hpp>

#include "datetime_format.hpp"
#include "lenient_numbers.hpp"

namespace zolt::broker {

namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

constexpr std::int64_t kLastEpochSecond = 100'000'000'000;  // above it, an epoch is milliseconds

std::int64_t epoch_seconds_of(std::int64_t epoch) {
  return epoch <= kLastEpochSecond ? epoch : epoch / 1000;
}

std::int64_t whole_seconds(PreciseTime t) {
  return std::chrono::floor<seconds>(t).time_since_epoch().count();
}

// The matched date and time as an instant: by its own offset, or as IST without one.
std::optional<PreciseTime> instant_of(const detail::MatchedDateTime& matched,
                                      nanoseconds default_time) {
  // A nanosecond instant spans the years 1677 to 2262; check the day before converting, or a
  // date outside would wrap around.
  constexpr auto kFirstDay =
      std::chrono::ceil<std::chrono::days>(PreciseTime::min()) + std::chrono::days{1};
  constexpr auto kLastDay =
      std::chrono::floor<std::chrono::days>(PreciseTime::max()) - std::chrono::days{1};
  const std::chrono::sys_days day{matched.date};
  if (day < kFirstDay || day > kLastDay) return std::nullopt;
  const auto local = day + matched.time_of_day.value_or(default_time);
  const auto offset = matched.offset.value_or(kIstOffset);
  const PreciseTime instant{local - offset};
  if (!in_calendar_range(instant)) return std::nullopt;
  return instant;
}

// The first format of `formats` that matches, as an instant; none once a format matched but its
// instant is out of range.
template <std::size_t N>
std::optional<PreciseTime> first_match(std::string_view text,
                                       const std::array<std::string_view, N>& formats,
                                       nanoseconds default_time = nanoseconds{0}) {
  for (const auto format : formats) {
    if (const auto matched = detail::match_datetime(text, format)) {
      return instant_of(*matched, default_time);
    }
  }
  return std::nullopt;
}

constexpr std::array<std::string_view, 5> kBrokerFormats = {
    "%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%dT%H:%M:%S%.f", "%d-%m-%Y %H:%M:%S",
    "%d-%b-%Y %H:%M:%S"};

constexpr std::string_view kZonedFormat = "%Y-%m-%dT%H:%M:%S%z";

// After RFC 3339: zoned forms, IST date-and-time forms, IST dates at the default time.
constexpr std::array<std::string_view, 18> kCsvFormats = {kZonedFormat,
                                                          "%Y-%m-%d %H:%M:%S%z",
                                                          "%Y-%m-%dT%H:%M:%S%.f%z",
                                                          "%Y-%m-%d %H:%M:%S",
                                                          "%Y-%m-%d %H:%M",
                                                          "%Y-%m-%dT%H:%M:%S",
                                                          "%Y-%m-%dT%H:%M",
                                                          "%d-%m-%Y %H:%M:%S",
                                                          "%d-%m-%Y %H:%M",
                                                          "%d/%m/%Y %H:%M:%S",
                                                          "%d/%m/%Y %H:%M",
                                                          "%d-%b-%Y %H:%M",
                                                          "%Y-%m-%d",
                                                          "%d-%m-%Y",
                                                          "%d/%m/%Y",
                                                          "%d-%b-%Y",
                                                          "%d %b %Y",
                                                          "%Y%m%d"};

std::optional<std::int64_t> timestamp_from_text(std::string_view text) {
  if (const auto integer = detail::parse_whole_integer(text)) return epoch_seconds_of(*integer);
  if (const auto rfc = parse_rfc3339_precise(text)) return whole_seconds(*rfc);
  const std::array<std::string_view, 1> zoned = {kZonedFormat};
  if (const auto instant = first_match(text, zoned)) return whole_seconds(*instant);
  if (const auto ist = parse_broker_timestamp(text)) return whole_seconds(*ist);
  // A date and time followed by something else ("2024-01-15 09:15:00 IST"), cut where a
  // character begins.
  constexpr std::size_t kHead = 19;
  if (text.size() > kHead && (static_cast<unsigned char>(text[kHead]) & 0xC0u) != 0x80u) {
    if (const auto head = parse_broker_timestamp(text.substr(0, kHead))) {
      return whole_seconds(*head);
    }
  }
  if (const auto midnight = parse_broker_timestamp(std::string(text) + " 00:00:00")) {
    return whole_seconds(*midnight);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> broker_timestamp_from_json(const nlohmann::json& value) {
  if (value.is_number()) {
    return epoch_seconds_of(detail::truncate_to_i64(value.get<double>()));
  }
  if (value.is_string()) {
    return timestamp_from_text(trim_unicode_space(value.get_ref<const std::string&>()));
  }
  return std::nullopt;
}

std::optional<PreciseTime> parse_broker_timestamp(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  return first_match(trim_unicode_space(*text), kBrokerFormats);
}

std::optional<std::int64_t> ist_local_to_epoch(std::chrono::year_month_day date,
                                               std::chrono::seconds time_of_day) {
  if (!date.ok()) return std::nullopt;
  const auto instant = ist_instant(date, time_of_day);
  if (!in_calendar_range(instant)) return std::nullopt;
  return instant.time_since_epoch().count();
}

std::optional<std::int64_t> parse_datetime_any_format(std::string_view text,
                                                      std::int64_t default_time) {
  text = trim_unicode_space(text);
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  constexpr std::int64_t kFirstEpoch = 1'000'000'000;
  if (const auto integer = detail::parse_whole_integer(text); integer && *integer >= kFirstEpoch) {
    return epoch_seconds_of(*integer);
  }
  if (const auto rfc = parse_rfc3339_precise(text)) return whole_seconds(*rfc);
  if (const auto instant = first_match(text, kCsvFormats, seconds{default_time})) {
    return whole_seconds(*instant);
  }
  return std::nullopt;
}

}  // namespace zolt::broker
