#pragma once
// One traded price as a feed publishes it into the market cache.
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct PriceTick {
  InstrumentKey key{};
  Decimal ltp;
  PreciseTime at;  // the time of the price as the feed reports it

  friend bool operator==(const PriceTick&, const PriceTick&) = default;
};

}  // namespace zolt::broker
