#pragma once
// What the paper broker tells the engine's order-update intake: every change of an order and
// every fill, in the form the engine receives live order updates.
#include <cstdint>
#include <string>
#include <variant>
#include <zolt/broker/broker_order.hpp>
#include <zolt/broker/broker_position.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::paper {

// One net paper position per (instrument key, product); mode is always paper.
using PaperPosition = broker::BrokerPosition;

struct Fill {
  std::string order_id;
  InstrumentKey key{};
  Decimal price;
  UtcTime at;
  std::uint32_t quantity = 0;
  TradingMode mode = TradingMode::Paper;
  Side side = Side::Buy;

  friend bool operator==(const Fill&, const Fill&) = default;
};

// A full copy of the order after a change, or one fill.
using PaperReport = std::variant<broker::BrokerOrder, Fill>;

}  // namespace zolt::paper
