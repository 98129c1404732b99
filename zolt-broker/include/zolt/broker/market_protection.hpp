#pragma once
// Market orders sent as protected limit orders: a limit a band away from the last price.
#include <chrono>
#include <utility>
#include <zolt/broker/instrument.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct MarketProtection {
  Decimal option_pct;                   // band for CE and PE, in percent
  Decimal other_pct;                    // band for EQ and FUT, in percent
  std::chrono::nanoseconds max_age{0};  // the oldest last price that may be used

  friend bool operator==(const MarketProtection&, const MarketProtection&) = default;
};

// 3 % for options, 0.5 % for the rest, 60 seconds.
MarketProtection standard_market_protection();

// The limit that stands in for a market order: the last price plus (BUY) or minus (SELL) its
// band, the band at least two ticks, the result at least one tick, rounded to the tick grid.
// `percentages` is (option_pct, other_pct).
Decimal market_protection_price(std::pair<Decimal, Decimal> percentages,
                                const Instrument& instrument, Side side, Decimal ltp);

}  // namespace zolt::broker
