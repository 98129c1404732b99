#pragma once
// A change to a working order: the argument of OrderApi::modify. An absent field stays as it is.
#include <cstdint>
#include <optional>
#include <zolt/core/decimal.hpp>

namespace zolt::broker {

struct OrderChange {
  std::optional<std::uint32_t> quantity;  // units
  std::optional<Decimal> price;           // the new limit price
  std::optional<Decimal> trigger_price;

  friend bool operator==(const OrderChange&, const OrderChange&) = default;
};

}  // namespace zolt::broker
