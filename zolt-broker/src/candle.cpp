#include <zolt/broker/candle.hpp>

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const Candle& candle) {
  json = Json::object();
  json["time"] = candle.time;
  json["open"] = candle.open;
  json["high"] = candle.high;
  json["low"] = candle.low;
  json["close"] = candle.close;
  json["volume"] = candle.volume;
  if (candle.oi) json["oi"] = *candle.oi;
}

}  // namespace

void to_json(nlohmann::json& json, const Candle& candle) { write(json, candle); }
void to_json(nlohmann::ordered_json& json, const Candle& candle) { write(json, candle); }

}  // namespace zolt::broker
