#include <zolt/broker/order_request.hpp>
#include <zolt/core/json_decimal.hpp>

#include "json_record.hpp"

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const OrderRequest& request) {
  json = Json::object();
  json["key"] = request.key;
  json["side"] = request.side;
  json["quantity"] = request.quantity;
  json["orderType"] = request.order_type;
  json["product"] = request.product;
  json["price"] = detail::json_or_null<Json>(request.price);
  json["triggerPrice"] = detail::json_or_null<Json>(request.trigger_price);
  json["validity"] = request.validity;
  json["tag"] = request.tag;
}

}  // namespace

void to_json(nlohmann::json& json, const OrderRequest& request) { write(json, request); }
void to_json(nlohmann::ordered_json& json, const OrderRequest& request) { write(json, request); }

json::JsonResult<OrderRequest> decode_json(json::Node value, std::type_identity<OrderRequest>) {
  auto reader = value.object("struct OrderRequest");
  if (!reader) return std::unexpected(std::move(reader.error()));
  auto key = reader->required<InstrumentKey>("key");
  auto side = reader->required<Side>("side");
  auto quantity = reader->required<std::uint32_t>("quantity");
  auto order_type = reader->required<OrderType>("orderType");
  auto product = reader->required<Product>("product");
  auto price = reader->optional<Decimal>("price");
  auto trigger_price = reader->optional<Decimal>("triggerPrice");
  auto validity = reader->required<Validity>("validity");
  auto tag = reader->required<std::string>("tag");
  return reader->finish([&] {
    return OrderRequest{*key,   *side,          *quantity, *order_type, *product,
                        *price, *trigger_price, *validity, *tag};
  });
}

}  // namespace zolt::broker
