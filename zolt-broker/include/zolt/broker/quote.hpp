#pragma once
// The latest full quote of an instrument, with market depth.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>

namespace zolt::broker {

struct DepthLevel {
  Decimal price;
  std::uint64_t quantity = 0;
  std::uint32_t orders = 0;  // number of orders at that price

  friend bool operator==(const DepthLevel&, const DepthLevel&) = default;
};

struct Quote {
  Decimal open;
  Decimal high;
  Decimal low;
  Decimal close;             // the previous close
  std::uint64_t volume = 0;  // cumulative for the day
  Decimal average_price;     // the day's average traded price
  std::uint64_t total_buy_quantity = 0;
  std::uint64_t total_sell_quantity = 0;
  std::vector<DepthLevel> bids;  // best first
  std::vector<DepthLevel> asks;  // best first
  PreciseTime at;

  friend bool operator==(const Quote&, const Quote&) = default;
};

// Members price, quantity, orders.
void to_json(nlohmann::json& json, const DepthLevel& level);
void to_json(nlohmann::ordered_json& json, const DepthLevel& level);
// Members open, high, low, close, volume, averagePrice, totalBuyQuantity, totalSellQuantity,
// bids, asks, at (RFC 3339).
void to_json(nlohmann::json& json, const Quote& quote);
void to_json(nlohmann::ordered_json& json, const Quote& quote);

}  // namespace zolt::broker
