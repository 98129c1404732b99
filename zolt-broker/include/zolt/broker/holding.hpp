#pragma once
// One holding of the account.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

struct Holding {
  InstrumentKey key{};
  std::optional<std::string> isin;
  std::int64_t quantity = 0;     // shares
  std::int64_t t1_quantity = 0;  // shares still in T1 settlement
  Decimal average_price;
  Decimal last_price;
  Decimal close_price;
  Decimal pnl;

  friend bool operator==(const Holding&, const Holding&) = default;
};

// Members key, isin (null when absent), quantity, t1Quantity, averagePrice, lastPrice,
// closePrice, pnl.
void to_json(nlohmann::json& json, const Holding& holding);
void to_json(nlohmann::ordered_json& json, const Holding& holding);

}  // namespace zolt::broker
