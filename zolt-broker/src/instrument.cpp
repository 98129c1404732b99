#include <zolt/broker/instrument.hpp>
#include <zolt/core/json_decimal.hpp>
#include <zolt/core/time.hpp>

#include "json_record.hpp"

namespace zolt::broker {

namespace {

template <class Json>
void write(Json& json, const Instrument& instrument) {
  json = Json::object();
  json["key"] = instrument.key;
  json["brokerToken"] = instrument.broker_token;
  json["name"] = instrument.name;
  json["kind"] = instrument.kind;
  json["expiry"] = instrument.expiry ? Json(format_date(*instrument.expiry)) : Json(nullptr);
  json["strike"] = detail::json_or_null<Json>(instrument.strike);
  json["lotSize"] = instrument.lot_size;
  json["tickSize"] = instrument.tick_size;
  if (instrument.native) json["native"] = *instrument.native;
}

json::JsonResult<std::chrono::year_month_day> decode_date(json::Node value) {
  constexpr std::string_view kExpected = "a date written YYYY-MM-DD";
  auto text = value.string(kExpected);
  if (!text) return std::unexpected(std::move(text.error()));
  if (auto date = parse_date(*text)) return *date;
  return std::unexpected(value.invalid_value(kExpected));
}

}  // namespace

void to_json(nlohmann::json& json, const Instrument& instrument) { write(json, instrument); }
void to_json(nlohmann::ordered_json& json, const Instrument& instrument) {
  write(json, instrument);
}

json::JsonResult<Instrument> decode_json(json::Node value, std::type_identity<Instrument>) {
  auto reader = value.object("struct Instrument");
  if (!reader) return std::unexpected(std::move(reader.error()));
  auto key = reader->required<InstrumentKey>("key");
  auto broker_token = reader->required<std::uint32_t>("brokerToken");
  auto name = reader->required<std::string>("name");
  auto kind = reader->required<InstrumentKind>("kind");
  auto expiry = reader->optional("expiry", decode_date);
  auto strike = reader->optional<Decimal>("strike");
  auto lot_size = reader->required<std::uint32_t>("lotSize");
  auto tick_size = reader->required<Decimal>("tickSize");
  auto native = reader->optional<std::string>("native");
  return reader->finish([&] {
    return Instrument{*key,    *broker_token, *name,      *kind,  *expiry,
                      *strike, *lot_size,     *tick_size, *native};
  });
}

}  // namespace zolt::broker
