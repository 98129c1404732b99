#include <algorithm>
#include <chrono>
#include <zolt/broker/market_protection.hpp>
#include <zolt/broker/tick_rounding.hpp>

namespace zolt::broker {

MarketProtection standard_market_protection() {
  return {Decimal(3), *Decimal::parse("0.5"), std::chrono::seconds(60)};
}

Decimal market_protection_price(std::pair<Decimal, Decimal> percentages,
                                const Instrument& instrument, Side side, Decimal ltp) {
  const bool option =
      instrument.kind == InstrumentKind::Ce || instrument.kind == InstrumentKind::Pe;
  const Decimal& pct = option ? percentages.first : percentages.second;
  const Decimal tick = instrument.tick_size;
  const Decimal band = std::max(ltp * pct / Decimal(100), Decimal(2) * tick);
  const Decimal price = std::max(side == Side::Buy ? ltp + band : ltp - band, tick);
  return round_to_tick(price, instrument);
}

}  // namespace zolt::broker
