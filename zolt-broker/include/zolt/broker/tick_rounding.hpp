#pragma once
#include <zolt/broker/instrument.hpp>
#include <zolt/core/decimal.hpp>

namespace zolt::broker {

// The price on the instrument's tick grid (the nearest multiple, an exact half to the even one),
// without trailing zeros: 101.525 on 0.05 is 101.5. A zero tick size leaves the price as it is,
// not even normalised.
Decimal round_to_tick(Decimal price, const Instrument& instrument);

}  // namespace zolt::broker
