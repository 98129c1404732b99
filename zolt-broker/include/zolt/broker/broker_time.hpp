#pragma once
// Lenient readers of broker times. Every time comes out as a UTC instant; a text without an
// offset is India Standard Time; an epoch number is seconds up to 100000000000 and milliseconds
// above it.
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <zolt/core/time.hpp>

namespace zolt::broker {

// Epoch seconds (fractions dropped) of a number, an integer text, an RFC 3339 or
// "%Y-%m-%dT%H:%M:%S%z" text, an IST text of parse_broker_timestamp, its 19-byte date-and-time
// head, or a bare date at IST midnight. Absent for anything else.
std::optional<std::int64_t> broker_timestamp_from_json(const nlohmann::json& value);
// The trimmed text in full against "%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S",
// "%Y-%m-%dT%H:%M:%S%.f", "%d-%m-%Y %H:%M:%S", "%d-%b-%Y %H:%M:%S", in that order, as IST.
std::optional<PreciseTime> parse_broker_timestamp(std::optional<std::string_view> text);
// Epoch seconds of an IST date and time of day; absent outside the calendar's range.
std::optional<std::int64_t> ist_local_to_epoch(std::chrono::year_month_day date,
                                               std::chrono::seconds time_of_day);
// A CSV cell's date-time in any of the known forms: quotes around it stripped, an epoch of at
// least 1000000000, a zoned form, an IST date and time, or an IST date at `default_time`
// (seconds after midnight). Day-first forms are always day first.
std::optional<std::int64_t> parse_datetime_any_format(std::string_view text,
                                                      std::int64_t default_time);

}  // namespace zolt::broker
