#pragma once
// How a strategy's entries are sent, and the part of the day in which it may enter.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::strategy {

struct EntryOrder {
  struct Market {
    friend bool operator==(const Market&, const Market&) = default;
  };
  // A LIMIT order `offset_ticks` ticks beyond the reference price: above it for a buy, below it
  // for a sell.
  struct Limit {
    std::uint32_t offset_ticks;
    friend bool operator==(const Limit&, const Limit&) = default;
  };

  std::variant<Market, Limit> kind;

  bool is_limit() const { return std::holds_alternative<Limit>(kind); }
  friend bool operator==(const EntryOrder&, const EntryOrder&) = default;
};

// New entries from `start` (included) to `end` (excluded), IST.
struct TimeWindow {
  TimeOfDay start;
  TimeOfDay end;

  friend bool operator==(const TimeWindow&, const TimeWindow&) = default;
};

// An object tagged by "type" ("market" or "limit" with "offset_ticks").
json::JsonResult<EntryOrder> decode_json(json::Node value, std::type_identity<EntryOrder>);
json::JsonResult<TimeWindow> decode_json(json::Node value, std::type_identity<TimeWindow>);

// "type" first, then "offset_ticks" for a limit order.
void to_json(nlohmann::ordered_json& json, const EntryOrder& order);
void to_json(nlohmann::ordered_json& json, const TimeWindow& window);

}  // namespace zolt::strategy
