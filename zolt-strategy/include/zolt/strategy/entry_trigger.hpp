#pragma once
// Automated and held entries: a signal raised by the clock, Wait & Trade, and the range
// breakout.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/hook_action.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::strategy {

// On each listed ISO weekday (1 Monday ... 7 Sunday) at `at` IST, one signal with `action` on
// `symbol` (and `exchange`), as if a webhook had sent it. Other day numbers never match.
struct TimedEntry {
  TimeOfDay at;
  HookAction action = HookAction::Buy;
  std::string symbol;
  std::optional<std::string> exchange;
  std::vector<std::uint8_t> weekdays = {1, 2, 3, 4, 5};

  friend bool operator==(const TimedEntry&, const TimedEntry&) = default;
};

// An entry signal waits until the price has moved `pct` percent in its direction.
struct WaitTrade {
  Decimal pct;

  friend bool operator==(const WaitTrade&, const WaitTrade&) = default;
};

// The range of `symbol` from `from` to `to` IST; at `to` entries are armed beyond its high and
// low.
struct RangeBreakout {
  TimeOfDay from;
  TimeOfDay to;
  std::string symbol;
  std::optional<std::string> exchange;

  friend bool operator==(const RangeBreakout&, const RangeBreakout&) = default;
};

json::JsonResult<TimedEntry> decode_json(json::Node value, std::type_identity<TimedEntry>);
json::JsonResult<WaitTrade> decode_json(json::Node value, std::type_identity<WaitTrade>);
json::JsonResult<RangeBreakout> decode_json(json::Node value, std::type_identity<RangeBreakout>);

// Every member written, none as null.
void to_json(nlohmann::ordered_json& json, const TimedEntry& entry);
void to_json(nlohmann::ordered_json& json, const WaitTrade& wait);
void to_json(nlohmann::ordered_json& json, const RangeBreakout& breakout);

}  // namespace zolt::strategy
