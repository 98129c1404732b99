#include <zolt/broker/holding.hpp>

#include "json_record.hpp"

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const Holding& holding) {
  json = Json::object();
  json["key"] = holding.key;
  json["isin"] = detail::json_or_null<Json>(holding.isin);
  json["quantity"] = holding.quantity;
  json["t1Quantity"] = holding.t1_quantity;
  json["averagePrice"] = holding.average_price;
  json["lastPrice"] = holding.last_price;
  json["closePrice"] = holding.close_price;
  json["pnl"] = holding.pnl;
}

}  // namespace

void to_json(nlohmann::json& json, const Holding& holding) { write(json, holding); }
void to_json(nlohmann::ordered_json& json, const Holding& holding) { write(json, holding); }

}  // namespace zolt::broker
