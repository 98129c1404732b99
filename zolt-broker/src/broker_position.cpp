#include <zolt/broker/broker_position.hpp>

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const BrokerPosition& position) {
  json = Json::object();
  json["mode"] = position.mode;
  json["key"] = position.key;
  json["product"] = position.product;
  json["netQuantity"] = position.net_quantity;
  json["averagePrice"] = position.average_price;
  json["realisedPnl"] = position.realised_pnl;
}

}  // namespace

void to_json(nlohmann::json& json, const BrokerPosition& position) { write(json, position); }
void to_json(nlohmann::ordered_json& json, const BrokerPosition& position) {
  write(json, position);
}

}  // namespace zolt::broker
