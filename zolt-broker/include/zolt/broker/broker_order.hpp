#pragma once
// One order as the broker (or the paper broker) reports it, and the day's order book.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct BrokerOrder {
  std::string order_id;  // the id place() answered for this order
  TradingMode mode = TradingMode::Live;
  std::optional<std::string> tag;  // as the broker echoes it; none when it reports none
  InstrumentKey key{};
  Side side = Side::Buy;
  std::uint32_t quantity = 0;
  std::uint32_t filled_quantity = 0;
  Decimal average_price;  // zero before any fill
  OrderType order_type = OrderType::Market;
  Product product = Product::Mis;
  std::optional<Decimal> price;
  std::optional<Decimal> trigger_price;
  OrderStatus status = OrderStatus::Pending;
  std::optional<std::string> status_message;  // the broker's reason or remark
  UtcTime placed_at;
  UtcTime updated_at;

  friend bool operator==(const BrokerOrder&, const BrokerOrder&) = default;
};

// Members orderId, mode, tag, key, side, quantity, filledQuantity, averagePrice, orderType,
// product, price, triggerPrice, status, statusMessage, placedAt, updatedAt, in this order; absent
// values are null, times RFC 3339 texts.
void to_json(nlohmann::json& json, const BrokerOrder& order);
void to_json(nlohmann::ordered_json& json, const BrokerOrder& order);

// An entry of the broker's order book that could not be read into a BrokerOrder. It is kept
// apart instead of dropped, so that a look-up by tag never answers "no such order" while an
// order it could not read might be the one asked for.
struct UnreadableOrder {
  std::optional<std::string> tag;  // when the entry's tag itself could be read

  friend bool operator==(const UnreadableOrder&, const UnreadableOrder&) = default;
};

// The account's order book of the day, in the order the broker listed it.
struct OrderBook {
  std::vector<BrokerOrder> orders;
  std::vector<UnreadableOrder> unreadable;

  friend bool operator==(const OrderBook&, const OrderBook&) = default;
};

}  // namespace zolt::broker
