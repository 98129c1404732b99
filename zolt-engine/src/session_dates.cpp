#include <zolt/core/ist.hpp>
#include <zolt/engine/market_calendar_hours.hpp>
#include <zolt/engine/session_dates.hpp>

namespace zolt::engine {
namespace {

// Steps back over non-trading days; a longer run of them is not looked through.
constexpr int kMostStepsBack = 15;

}  // namespace

IstDate last_closed_session_date(const MarketCalendar& calendar, Exchange exchange, UtcTime now) {
  IstDate date = ist_date(now);
  if (now < ist_datetime(date, trading_hours(exchange).close)) date = add_days(date, -1);
  if (exchange == Exchange::DELTA) return date;
  for (int step = 0; step < kMostStepsBack; ++step) {
    if (calendar.is_trading_day(date)) return date;
    date = add_days(date, -1);
  }
  return date;
}

}  // namespace zolt::engine
