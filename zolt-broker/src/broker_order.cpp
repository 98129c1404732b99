#include <zolt/broker/broker_order.hpp>

#include "json_record.hpp"

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const BrokerOrder& order) {
  json = Json::object();
  json["orderId"] = order.order_id;
  json["mode"] = order.mode;
  json["tag"] = detail::json_or_null<Json>(order.tag);
  json["key"] = order.key;
  json["side"] = order.side;
  json["quantity"] = order.quantity;
  json["filledQuantity"] = order.filled_quantity;
  json["averagePrice"] = order.average_price;
  json["orderType"] = order.order_type;
  json["product"] = order.product;
  json["price"] = detail::json_or_null<Json>(order.price);
  json["triggerPrice"] = detail::json_or_null<Json>(order.trigger_price);
  json["status"] = order.status;
  json["statusMessage"] = detail::json_or_null<Json>(order.status_message);
  json["placedAt"] = detail::json_time(order.placed_at);
  json["updatedAt"] = detail::json_time(order.updated_at);
}

}  // namespace

void to_json(nlohmann::json& json, const BrokerOrder& order) { write(json, order); }
void to_json(nlohmann::ordered_json& json, const BrokerOrder& order) { write(json, order); }

}  // namespace zolt::broker
