#pragma once
// Matching a whole text against one strftime-style format, the way broker times are read.
#include <chrono>
#include <optional>
#include <string_view>

namespace zolt::broker::detail {

struct MatchedDateTime {
  std::chrono::year_month_day date;
  std::optional<std::chrono::nanoseconds> time_of_day;  // none for a date-only format
  std::optional<std::chrono::minutes> offset;           // from %z
};

// Fields: %Y four digits; %m %d %H %M %S one or two digits; %.f an optional point with one or
// more digits (the ninth and later dropped); %b an English month abbreviation in any letter
// case; %z a sign with hours and minutes, a colon between them or not. Every other character
// matches itself. The date and time must be real: 2024-04-31 or an hour 24 do not match.
std::optional<MatchedDateTime> match_datetime(std::string_view text, std::string_view format);

}  // namespace zolt::broker::detail
