#pragma once
// How a strategy without legs comes back into the market after a stop-loss exit.
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>

namespace zolt::strategy {

struct ReEntryMode {
  // At once.
  struct Asap {
    friend bool operator==(const Asap&, const Asap&) = default;
  };
  // When the price is back at the trade's entry price.
  struct Cost {
    friend bool operator==(const Cost&, const Cost&) = default;
  };
  // When the price is `pct` percent of the entry price beyond it in the trade's direction.
  struct Momentum {
    Decimal pct;
    friend bool operator==(const Momentum&, const Momentum&) = default;
  };

  std::variant<Asap, Cost, Momentum> kind;

  friend bool operator==(const ReEntryMode&, const ReEntryMode&) = default;
};

// An object tagged by "mode": "asap", "cost", or "momentum" with "pct".
json::JsonResult<ReEntryMode> decode_json(json::Node value, std::type_identity<ReEntryMode>);
// "mode" first, then "pct" for momentum.
void to_json(nlohmann::ordered_json& json, const ReEntryMode& mode);

}  // namespace zolt::strategy
