#include <zolt/core/json_decimal.hpp>
#include <zolt/strategy/entry_trigger.hpp>

#include "json_out.hpp"

namespace zolt::strategy {

json::JsonResult<TimedEntry> decode_json(json::Node value, std::type_identity<TimedEntry>) {
  auto r = value.object("struct TimedEntry");
  if (!r) return std::unexpected(r.error());
  auto at = r->required<TimeOfDay>("at");
  auto action = r->required<HookAction>("action");
  auto symbol = r->required<std::string>("symbol");
  auto exchange = r->optional<std::string>("exchange");
  auto weekdays = r->with_default("weekdays", TimedEntry{}.weekdays);
  return r->finish([&] { return TimedEntry{*at, *action, *symbol, *exchange, *weekdays}; });
}

json::JsonResult<WaitTrade> decode_json(json::Node value, std::type_identity<WaitTrade>) {
  auto r = value.object("struct WaitTrade");
  if (!r) return std::unexpected(r.error());
  auto pct = r->required<Decimal>("pct");
  return r->finish([&] { return WaitTrade{*pct}; });
}

json::JsonResult<RangeBreakout> decode_json(json::Node value, std::type_identity<RangeBreakout>) {
  auto r = value.object("struct RangeBreakout");
  if (!r) return std::unexpected(r.error());
  auto from = r->required<TimeOfDay>("from");
  auto to = r->required<TimeOfDay>("to");
  auto symbol = r->required<std::string>("symbol");
  auto exchange = r->optional<std::string>("exchange");
  return r->finish([&] { return RangeBreakout{*from, *to, *symbol, *exchange}; });
}

void to_json(nlohmann::ordered_json& json, const TimedEntry& entry) {
  json = {{"at", entry.at},
          {"action", entry.action},
          {"symbol", entry.symbol},
          {"exchange", detail::nullable(entry.exchange)},
          {"weekdays", entry.weekdays}};
}

void to_json(nlohmann::ordered_json& json, const WaitTrade& wait) { json = {{"pct", wait.pct}}; }

void to_json(nlohmann::ordered_json& json, const RangeBreakout& breakout) {
  json = {{"from", breakout.from},
          {"to", breakout.to},
          {"symbol", breakout.symbol},
          {"exchange", detail::nullable(breakout.exchange)}};
}

}  // namespace zolt::strategy
