#pragma once
// A new order as the system sends it to a broker: the argument of OrderApi::place and an element
// of a basket whose margin a broker is asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct OrderRequest {
  InstrumentKey key{};
  Side side = Side::Buy;
  std::uint32_t quantity = 0;  // units, not lots
  OrderType order_type = OrderType::Market;
  Product product = Product::Mis;
  std::optional<Decimal> price;          // the limit price
  std::optional<Decimal> trigger_price;  // the trigger of SL and SL_M orders
  Validity validity = Validity::Day;
  std::string tag;  // the order intent's id when the engine sends it

  friend bool operator==(const OrderRequest&, const OrderRequest&) = default;
};

// Members key, side, quantity, orderType, product, price, triggerPrice, validity, tag, in this
// order; an absent price is null.
void to_json(nlohmann::json& json, const OrderRequest& request);
void to_json(nlohmann::ordered_json& json, const OrderRequest& request);
// Every member required except price and triggerPrice (missing or null: none).
json::JsonResult<OrderRequest> decode_json(json::Node value, std::type_identity<OrderRequest>);

}  // namespace zolt::broker
