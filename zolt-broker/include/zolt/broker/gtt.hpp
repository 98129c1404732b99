#pragma once
// The broker-neutral GTT (good-till-triggered) order and the request of BrokerSession::gtt.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

enum class GttKind { Single, TwoLeg };
constexpr auto json_enum_texts(std::type_identity<GttKind>) {
  using E = json::EnumText<GttKind>;
  return std::array{E{GttKind::Single, "single"}, E{GttKind::TwoLeg, "two-leg"}};
}

// The LIMIT order placed when its trigger is reached.
struct GttOrder {
  Side side = Side::Buy;
  std::uint32_t quantity = 0;
  Product product = Product::Cnc;
  Decimal price;

  friend bool operator==(const GttOrder&, const GttOrder&) = default;
};

// Members side, quantity, product, price (a string of its decimal text).
void to_json(nlohmann::json& json, const GttOrder& order);
void to_json(nlohmann::ordered_json& json, const GttOrder& order);
// Every member required; side and product exactly as written, quantity a JSON integer, price a
// decimal as a number or a string. Other members are ignored.
json::JsonResult<GttOrder> decode_json(json::Node value, std::type_identity<GttOrder>);

struct Gtt {
  GttKind kind = GttKind::Single;
  std::string exchange;  // as the caller gave it
  std::string tradingsymbol;
  std::vector<Decimal> trigger_values;  // one; or two, the lower first
  Decimal last_price;
  std::vector<GttOrder> orders;  // one per trigger value, in the same order

  friend bool operator==(const Gtt&, const Gtt&) = default;
};

// Members kind, exchange, tradingsymbol, trigger_values, last_price, orders; decimals as strings
// of their decimal text, so what is written reads back unchanged.
void to_json(nlohmann::json& json, const Gtt& gtt);
void to_json(nlohmann::ordered_json& json, const Gtt& gtt);
// Every member required, none defaulted; other members are ignored. Texts are taken unchanged;
// the lengths of trigger_values and orders are left to gtt_validate.
json::JsonResult<Gtt> decode_json(json::Node value, std::type_identity<Gtt>);

// The requests, in this order. Ids are the broker's GTT ids, opaque to callers.
struct GttList {
  friend bool operator==(const GttList&, const GttList&) = default;
};
struct GttGet {
  std::string id;
  friend bool operator==(const GttGet&, const GttGet&) = default;
};
struct GttPlace {
  Gtt gtt;
  friend bool operator==(const GttPlace&, const GttPlace&) = default;
};
struct GttModify {
  std::string id;
  Gtt gtt;
  friend bool operator==(const GttModify&, const GttModify&) = default;
};
struct GttDelete {
  std::string id;
  friend bool operator==(const GttDelete&, const GttDelete&) = default;
};
using GttOp = std::variant<GttList, GttGet, GttPlace, GttModify, GttDelete>;

}  // namespace zolt::broker
