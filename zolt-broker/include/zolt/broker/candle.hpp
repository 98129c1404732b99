#pragma once
// The price bar of the whole system.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace zolt::broker {

struct Candle {
  std::int64_t time = 0;  // start of the bar, UTC epoch seconds
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  double volume = 0;         // 0 when the broker gives none
  std::optional<double> oi;  // open interest; absent when the broker gives none

  friend bool operator==(const Candle&, const Candle&) = default;
};

// Members time (an integer), open, high, low, close, volume, oi, in this order; oi is left out
// when absent.
void to_json(nlohmann::json& json, const Candle& candle);
void to_json(nlohmann::ordered_json& json, const Candle& candle);

}  // namespace zolt::broker
