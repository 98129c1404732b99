#include <zolt/broker/tick_rounding.hpp>

namespace zolt::broker {

Decimal round_to_tick(Decimal price, const Instrument& instrument) {
  if (instrument.tick_size.is_zero()) return price;
  return price.round_to_tick(instrument.tick_size).normalize();
}

}  // namespace zolt::broker
