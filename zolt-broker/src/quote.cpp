#include <zolt/broker/quote.hpp>

#include "json_record.hpp"

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const DepthLevel& level) {
  json = Json::object();
  json["price"] = level.price;
  json["quantity"] = level.quantity;
  json["orders"] = level.orders;
}

template <class Json>
void write(Json& json, const Quote& quote) {
  json = Json::object();
  json["open"] = quote.open;
  json["high"] = quote.high;
  json["low"] = quote.low;
  json["close"] = quote.close;
  json["volume"] = quote.volume;
  json["averagePrice"] = quote.average_price;
  json["totalBuyQuantity"] = quote.total_buy_quantity;
  json["totalSellQuantity"] = quote.total_sell_quantity;
  json["bids"] = quote.bids;
  json["asks"] = quote.asks;
  json["at"] = detail::json_time(quote.at);
}

}  // namespace

void to_json(nlohmann::json& json, const DepthLevel& level) { write(json, level); }
void to_json(nlohmann::ordered_json& json, const DepthLevel& level) { write(json, level); }
void to_json(nlohmann::json& json, const Quote& quote) { write(json, quote); }
void to_json(nlohmann::ordered_json& json, const Quote& quote) { write(json, quote); }

}  // namespace zolt::broker
