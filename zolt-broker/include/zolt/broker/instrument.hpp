#pragma once
// One contract of a broker account's instrument list.
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct Instrument {
  InstrumentKey key{};
  std::uint32_t broker_token = 0;  // the broker's numeric id of the contract
  std::string name;  // the underlying's for futures and options, the instrument's own otherwise
  InstrumentKind kind = InstrumentKind::Eq;
  std::optional<std::chrono::year_month_day> expiry;
  std::optional<Decimal> strike;
  std::uint32_t lot_size = 1;         // at least 1
  Decimal tick_size;                  // the price step
  std::optional<std::string> native;  // the adapter's own extra fields

  friend bool operator==(const Instrument&, const Instrument&) = default;
};

// Members key, brokerToken, name, kind, expiry (YYYY-MM-DD or null), strike (null when absent),
// lotSize, tickSize, native (left out when absent).
void to_json(nlohmann::json& json, const Instrument& instrument);
void to_json(nlohmann::ordered_json& json, const Instrument& instrument);
// The same members; expiry, strike and native may be missing or null.
json::JsonResult<Instrument> decode_json(json::Node value, std::type_identity<Instrument>);

}  // namespace zolt::broker
