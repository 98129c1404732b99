#include <zolt/core/json_reader.hpp>
#include <zolt/store/order_rows.hpp>

#include "row_decoding.hpp"

namespace zolt::store {

std::string_view intent_status_str(IntentStatus status) { return json::enum_text(status); }

StoreResult<OrderIntent> order_intent_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  OrderIntent intent;
  intent.id = read.text("id");
  intent.alert_id = read.optional_integer("alert_id");
  intent.strategy_id = read.optional_text("strategy_id");
  intent.account_id = read.optional_text("account_id");
  intent.mode = read.mode();
  auto& request = intent.request;
  request.key = read.key();
  request.side = read.enumeration<Side>("side");
  request.quantity = read.low_u32("quantity");
  request.order_type = read.enumeration<OrderType>("order_type");
  request.product = read.enumeration<Product>("product");
  request.price = read.optional_decimal("price");
  request.trigger_price = read.optional_decimal("trigger_price");
  request.tag = intent.id;
  request.validity = Validity::Day;
  intent.purpose = read.enumeration<IntentPurpose>("purpose");
  intent.status = read.enumeration<IntentStatus>("status");
  intent.broker_order_id = read.optional_text("broker_order_id");
  intent.error = read.optional_text("error");
  intent.created_at = read.time("created_at");
  intent.updated_at = read.time("updated_at");
  return read.finish(std::move(intent));
}

StoreResult<broker::BrokerOrder> broker_order_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  broker::BrokerOrder order;
  order.order_id = read.text("order_id");
  order.mode = read.mode();
  order.tag = read.optional_text("tag");
  order.key = read.key();
  order.side = read.enumeration<Side>("side");
  order.quantity = read.low_u32("quantity");
  order.filled_quantity = read.low_u32("filled_quantity");
  order.average_price = read.decimal("average_price");
  order.order_type = read.enumeration<OrderType>("order_type");
  order.product = read.enumeration<Product>("product");
  order.price = read.optional_decimal("price");
  order.trigger_price = read.optional_decimal("trigger_price");
  order.status = read.enumeration<OrderStatus>("status");
  order.status_message = read.optional_text("status_message");
  order.placed_at = read.time("placed_at");
  order.updated_at = read.time("updated_at");
  return read.finish(std::move(order));
}

StoreResult<OpenIntentRow> open_intent_from_row(const sql::Row& row) {
  auto intent = order_intent_from_row(row);
  if (!intent) return StoreResult<OpenIntentRow>(std::unexpect, std::move(intent.error()));
  rows::RowReader read(row);
  OpenIntentRow open;
  open.intent = std::move(*intent);
  open.order_status = read.optional_enumeration<OrderStatus>("order_status");
  const auto quantity = read.optional_integer("order_quantity");
  open.order_quantity =
      quantity ? static_cast<std::uint32_t>(*quantity) : open.intent.request.quantity;
  open.order_filled = static_cast<std::uint32_t>(read.optional_integer("order_filled").value_or(0));
  // Without a joined order the intent's own price stands; with one, the order's price alone.
  open.order_price =
      open.order_status ? read.optional_decimal("order_price") : open.intent.request.price;
  return read.finish(std::move(open));
}

}  // namespace zolt::store
