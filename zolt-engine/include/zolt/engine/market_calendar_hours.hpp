#pragma once
// When the exchanges trade, in India Standard Time, and the IST wall clock as instants. IST is
// UTC+05:30 all year, so every IST date and time of day names exactly one UTC instant; the
// instants here are UTC time points.
#include <chrono>
#include <cstdint>
#include <optional>
#include <zolt/core/clock.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::engine {

struct TradingHours {
  strategy::TimeOfDay open;
  strategy::TimeOfDay close;
};

// CDS, BCD 09:00-17:00; MCX 09:00-23:30; DELTA 00:00-23:59:59; every other exchange 09:15-15:30.
TradingHours trading_hours(Exchange exchange);

// The instant of an IST wall-clock date and time of day.
PreciseTime ist_datetime(IstDate date, const strategy::TimeOfDay& time);
// The same instant in whole UTC epoch seconds, any fraction of a second dropped.
std::int64_t ist_epoch_seconds(IstDate date, const strategy::TimeOfDay& time);
// 00:00:00 of the clock's current IST date.
UtcTime ist_today_start(const Clock& clock);

struct SessionBounds {
  std::chrono::sys_seconds open;   // the first date at the exchange's open
  std::chrono::sys_seconds close;  // the last date at the exchange's close
};
SessionBounds session_bounds(Exchange exchange, IstDate first, IstDate last);

// The F&O session end of an IST date: the setting when it is set, else 15:30:00 before
// 2026-08-03, 15:40:00 up to 2026-12-06 and 15:45:00 from 2026-12-07.
strategy::TimeOfDay fo_session_end(const std::optional<strategy::TimeOfDay>& setting, IstDate date);

// The first date of the closing-auction session, and of the 15:40 F&O close.
inline constexpr IstDate kClosingAuctionStart{std::chrono::year{2026} / 8 / 3};

}  // namespace zolt::engine
