#include <zolt/core/ist.hpp>
#include <zolt/engine/market_calendar_hours.hpp>

#include "market_calendar_times.hpp"

namespace zolt::engine {
namespace {

// The F&O close from 2026-12-07 on.
constexpr IstDate kLongerCloseStart{std::chrono::year{2026} / 12 / 7};

}  // namespace

TradingHours trading_hours(Exchange exchange) {
  switch (exchange) {
    case Exchange::CDS:
    case Exchange::BCD:
      return {hms(9, 0), hms(17, 0)};
    case Exchange::MCX:
      return {hms(9, 0), hms(23, 30)};
    case Exchange::DELTA:
      return {hms(0, 0), hms(23, 59, 59)};
    default:
      return {hms(9, 15), hms(15, 30)};
  }
}

PreciseTime ist_datetime(IstDate date, const strategy::TimeOfDay& time) {
  return ist_instant(date, time.since_midnight());
}

std::int64_t ist_epoch_seconds(IstDate date, const strategy::TimeOfDay& time) {
  return std::chrono::floor<std::chrono::seconds>(ist_datetime(date, time))
      .time_since_epoch()
      .count();
}

UtcTime ist_today_start(const Clock& clock) { return ist_midnight(ist_date(clock.now())); }

SessionBounds session_bounds(Exchange exchange, IstDate first, IstDate last) {
  const TradingHours hours = trading_hours(exchange);
  return {std::chrono::floor<std::chrono::seconds>(ist_datetime(first, hours.open)),
          std::chrono::floor<std::chrono::seconds>(ist_datetime(last, hours.close))};
}

strategy::TimeOfDay fo_session_end(const std::optional<strategy::TimeOfDay>& setting,
                                   IstDate date) {
  if (setting) return *setting;
  if (date < kClosingAuctionStart) return hms(15, 30);
  if (date < kLongerCloseStart) return hms(15, 40);
  return hms(15, 45);
}

}  // namespace zolt::engine
