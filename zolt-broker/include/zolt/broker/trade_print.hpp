#pragma once
// A trade inferred from ticks and quotes: how much traded since the previous tick, and whether it
// lifted the ask or hit the bid.
#include <cstdint>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct TradePrint {
  InstrumentKey key{};
  Decimal price;               // the tick's price
  std::uint64_t quantity = 0;  // growth of the day volume since the previous tick
  std::uint64_t total_buy_quantity = 0;
  std::uint64_t total_sell_quantity = 0;
  PreciseTime at;    // the tick's time
  bool buy = false;  // buyer-initiated

  friend bool operator==(const TradePrint&, const TradePrint&) = default;
};

}  // namespace zolt::broker
