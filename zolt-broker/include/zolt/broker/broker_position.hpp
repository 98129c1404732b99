#pragma once
// One net position as the broker reports it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct BrokerPosition {
  TradingMode mode = TradingMode::Live;  // paper only for the paper broker
  InstrumentKey key{};
  Product product = Product::Mis;
  std::int64_t net_quantity = 0;  // units; positive long, negative short
  Decimal average_price;
  Decimal realised_pnl;

  friend bool operator==(const BrokerPosition&, const BrokerPosition&) = default;
};

// Members mode, key, product, netQuantity, averagePrice, realisedPnl, in this order.
void to_json(nlohmann::json& json, const BrokerPosition& position);
void to_json(nlohmann::ordered_json& json, const BrokerPosition& position);

}  // namespace zolt::broker
