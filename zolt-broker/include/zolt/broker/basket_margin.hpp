#pragma once
// The broker's margin for a set of orders taken together.
#include <zolt/core/decimal.hpp>

namespace zolt::broker {

struct BasketMargin {
  Decimal initial;
  Decimal final;  // after the offsets the broker grants between the orders

  friend bool operator==(const BasketMargin&, const BasketMargin&) = default;
};

}  // namespace zolt::broker
