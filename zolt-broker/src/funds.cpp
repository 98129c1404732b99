#include <zolt/broker/funds.hpp>

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const FundsSegment& segment) {
  json = Json::object();
  json["enabled"] = segment.enabled;
  json["net"] = segment.net;
  json["cash"] = segment.cash;
  json["liveBalance"] = segment.live_balance;
  json["used"] = segment.used;
  json["span"] = segment.span;
  json["exposure"] = segment.exposure;
  json["optionPremium"] = segment.option_premium;
}

template <class Json>
void write(Json& json, const Funds& funds) {
  json = Json::object();
  json["equity"] = funds.equity;
  json["commodity"] = funds.commodity;
}

}  // namespace

void to_json(nlohmann::json& json, const FundsSegment& segment) { write(json, segment); }
void to_json(nlohmann::ordered_json& json, const FundsSegment& segment) { write(json, segment); }
void to_json(nlohmann::json& json, const Funds& funds) { write(json, funds); }
void to_json(nlohmann::ordered_json& json, const Funds& funds) { write(json, funds); }

}  // namespace zolt::broker
