#pragma once
// Instants of the strategy document (when a strategy was created and last saved): written as
// UTC RFC 3339 text with "Z", read from any RFC 3339 date-time with a zone offset.
#include <expected>
#include <string>
#include <string_view>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/time.hpp>

namespace zolt::strategy {

// "YYYY-MM-DD", "T" (or "t" or one blank), "HH:MM:SS", an optional "." and fraction digits, then
// "Z", "z" or "+HH:MM"/"-HH:MM"; converted to UTC, the fraction cut to whole milliseconds. The
// fault is one of the time readers' descriptions (time_of_day.hpp).
std::expected<UtcTime, std::string_view> parse_instant(std::string_view text);

// 2026-05-04T03:45:12.250Z; no fraction on a whole second.
std::string instant_text(UtcTime instant);

// A JSON string read by parse_instant; another JSON value expects "a formatted time string".
json::JsonResult<UtcTime> read_instant(json::Node value);

}  // namespace zolt::strategy
