#pragma once
// How long a window one candle request of an interval may cover, when the broker sets no limit
// of its own: 30 days for "1m", 60 for "3m" and "5m", 90 for "15m" and "30m", 180 for "1h",
// 365 for anything else. Exact, case-sensitive match.
#include <chrono>
#include <string_view>

namespace zolt::broker {

std::chrono::seconds default_history_span(std::string_view interval);

}  // namespace zolt::broker
