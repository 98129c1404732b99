#pragma once
// Which trading dates have closed, and how a history request is cut to a broker's limit.
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/market_calendar.hpp>

namespace zolt::engine {

// The latest IST date whose session at the exchange has closed (at the close itself the day
// counts as closed): the newest date a full day of history can be asked for. DELTA trades every
// day; other exchanges step back over non-trading days, at most 15 times.
IstDate last_closed_session_date(const MarketCalendar& calendar, Exchange exchange, UtcTime now);

// Consecutive windows from `start` to `end`, each at most `longest` long (never less than a
// minute): each window begins one second after the previous one ends, and the last one ends at
// `end`. Empty when `start` is after `end`.
template <class TimePoint>
std::vector<std::pair<TimePoint, TimePoint>> split_request_windows(
    TimePoint start, TimePoint end, typename TimePoint::duration longest) {
  using Duration = typename TimePoint::duration;
  const Duration step = std::max<Duration>(longest, std::chrono::seconds{60});
  std::vector<std::pair<TimePoint, TimePoint>> windows;
  while (start <= end) {
    const TimePoint window_end = std::min(start + step, end);
    windows.emplace_back(start, window_end);
    if (window_end >= end) break;
    start = window_end + std::chrono::seconds{1};
  }
  return windows;
}

}  // namespace zolt::engine
