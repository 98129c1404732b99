#include <zolt/broker/gtt.hpp>
#include <zolt/core/json_decimal.hpp>

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const GttOrder& order) {
  json = Json::object();
  json["side"] = order.side;
  json["quantity"] = order.quantity;
  json["product"] = order.product;
  json["price"] = order.price;
}

template <class Json>
void write(Json& json, const Gtt& gtt) {
  json = Json::object();
  json["kind"] = std::string(json::enum_text(gtt.kind));
  json["exchange"] = gtt.exchange;
  json["tradingsymbol"] = gtt.tradingsymbol;
  json["trigger_values"] = gtt.trigger_values;
  json["last_price"] = gtt.last_price;
  json["orders"] = gtt.orders;
}

}  // namespace

void to_json(nlohmann::json& json, const GttOrder& order) { write(json, order); }
void to_json(nlohmann::ordered_json& json, const GttOrder& order) { write(json, order); }
void to_json(nlohmann::json& json, const Gtt& gtt) { write(json, gtt); }
void to_json(nlohmann::ordered_json& json, const Gtt& gtt) { write(json, gtt); }

json::JsonResult<GttOrder> decode_json(json::Node value, std::type_identity<GttOrder>) {
  auto reader = value.object("struct GttOrder");
  if (!reader) return std::unexpected(std::move(reader.error()));
  auto side = reader->required<Side>("side");
  auto quantity = reader->required<std::uint32_t>("quantity");
  auto product = reader->required<Product>("product");
  auto price = reader->required<Decimal>("price");
  return reader->finish([&] { return GttOrder{*side, *quantity, *product, *price}; });
}

json::JsonResult<Gtt> decode_json(json::Node value, std::type_identity<Gtt>) {
  auto reader = value.object("struct Gtt");
  if (!reader) return std::unexpected(std::move(reader.error()));
  auto kind = reader->required<GttKind>("kind");
  auto exchange = reader->required<std::string>("exchange");
  auto tradingsymbol = reader->required<std::string>("tradingsymbol");
  auto trigger_values = reader->required<std::vector<Decimal>>("trigger_values");
  auto last_price = reader->required<Decimal>("last_price");
  auto orders = reader->required<std::vector<GttOrder>>("orders");
  return reader->finish(
      [&] { return Gtt{*kind, *exchange, *tradingsymbol, *trigger_values, *last_price, *orders}; });
}

}  // namespace zolt::broker
