#pragma once
// The account's margin position, split by segment.
#include <nlohmann/json.hpp>
#include <zolt/core/decimal.hpp>

namespace zolt::broker {

// The broker's figures for one segment.
struct FundsSegment {
  bool enabled = false;
  Decimal net;  // net margin available
  Decimal cash;
  Decimal live_balance;
  Decimal used;      // margin in use
  Decimal span;      // SPAN part of the margin in use
  Decimal exposure;  // exposure part of the margin in use
  Decimal option_premium;

  friend bool operator==(const FundsSegment&, const FundsSegment&) = default;
};

struct Funds {
  FundsSegment equity;
  FundsSegment commodity;

  friend bool operator==(const Funds&, const Funds&) = default;
};

// Members enabled, net, cash, liveBalance, used, span, exposure, optionPremium.
void to_json(nlohmann::json& json, const FundsSegment& segment);
void to_json(nlohmann::ordered_json& json, const FundsSegment& segment);
// Members equity, commodity.
void to_json(nlohmann::json& json, const Funds& funds);
void to_json(nlohmann::ordered_json& json, const Funds& funds);

}  // namespace zolt::broker
