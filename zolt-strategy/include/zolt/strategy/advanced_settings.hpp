#pragma once
// A strategy's option legs and every rule beyond its basic entry and exit settings. Every
// member has a default, so {} (or no `advanced` member at all) is a valid record.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/clock_action.hpp>
#include <zolt/strategy/entry_trigger.hpp>
#include <zolt/strategy/enum_json.hpp>
#include <zolt/strategy/exit_level.hpp>
#include <zolt/strategy/leg.hpp>
#include <zolt/strategy/message_rule.hpp>
#include <zolt/strategy/profit_lock.hpp>
#include <zolt/strategy/reentry_mode.hpp>
#include <zolt/strategy/slicing.hpp>

namespace zolt::strategy {

// What a quantity carried by an alert counts.
enum class AlertQuantity : std::uint8_t { Lots, Units };
constexpr auto json_enum_texts(std::type_identity<AlertQuantity>) {
  using E = json::EnumText<AlertQuantity>;
  return std::array{E{AlertQuantity::Lots, "lots"}, E{AlertQuantity::Units, "units"}};
}

struct AdvancedSettings {
  std::optional<TrailingStop> trailing;
  // Once the profit reaches this distance, the stop-loss moves to the entry price.
  std::optional<ExitLevel> breakeven_after;
  // Entries allowed after the day's stop-loss exits; none is no limit.
  std::optional<std::uint32_t> max_reentries;
  // Without legs a signal trades the alert's own instrument.
  std::vector<LegTemplate> legs;
  // Rupees of combined open P&L: all positions close at minus the stop or at the target.
  std::optional<Decimal> combined_stop;
  std::optional<Decimal> combined_target;
  // Also place each position's stop-loss at the broker as an SL-M order.
  bool broker_stop = false;
  std::optional<Slicing> slicing;
  std::optional<std::uint32_t> time_limit_minutes;
  std::optional<TimedEntry> timed_entry;
  std::optional<MtmLock> mtm_lock;
  std::optional<WaitTrade> wait_trade;
  std::optional<ReEntryMode> reentry;
  std::optional<RangeBreakout> range_breakout;
  // None: an alert's quantity is not used.
  std::optional<AlertQuantity> alert_quantity;
  // The default instrument, SYMBOL or EXCHANGE:SYMBOL, for alerts that name none.
  std::optional<std::string> symbol;
  // A repeated signal in the held direction adds another entry.
  bool allow_multiple = false;
  // Carried with the document; nothing acts on it.
  bool sl_to_entry = false;
  std::optional<ExpiryRoll> expiry_roll;
  // The closing-auction exit's tighter style.
  bool shorter_closing = false;
  std::optional<CasExit> cas_exit;
  // Empty: the built-in rules apply.
  std::vector<MessageRule> message_rules;

  friend bool operator==(const AdvancedSettings&, const AdvancedSettings&) = default;
};

json::JsonResult<AdvancedSettings> decode_json(json::Node value,
                                               std::type_identity<AdvancedSettings>);
// All 22 members in declared order: nones as null, lists as arrays.
void to_json(nlohmann::ordered_json& json, const AdvancedSettings& settings);

}  // namespace zolt::strategy
