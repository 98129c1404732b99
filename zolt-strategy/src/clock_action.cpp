#include <zolt/core/json_decimal.hpp>
#include <zolt/strategy/clock_action.hpp>

#include "json_out.hpp"

namespace zolt::strategy {

json::JsonResult<CasExit> decode_json(json::Node value, std::type_identity<CasExit>) {
  auto r = value.object("struct CasExit");
  if (!r) return std::unexpected(r.error());
  const CasExit defaults;
  auto start = r->with_default("start", defaults.start);
  auto timeframe_minutes = r->with_default("timeframeMinutes", defaults.timeframe_minutes);
  auto atr = r->optional<std::uint32_t>("atr");
  auto multiplier = r->optional<Decimal>("multiplier");
  auto leg = r->with_default("leg", defaults.leg);
  return r->finish([&] { return CasExit{*start, *timeframe_minutes, *atr, *multiplier, *leg}; });
}

json::JsonResult<ExpiryRoll> decode_json(json::Node value, std::type_identity<ExpiryRoll>) {
  auto r = value.object("struct ExpiryRoll");
  if (!r) return std::unexpected(r.error());
  auto reopen_at = r->required<TimeOfDay>("reopenAt");
  return r->finish([&] { return ExpiryRoll{*reopen_at}; });
}

void to_json(nlohmann::ordered_json& json, const CasExit& exit) {
  json = {{"start", exit.start},
          {"timeframeMinutes", exit.timeframe_minutes},
          {"atr", detail::nullable(exit.atr)},
          {"multiplier", detail::nullable(exit.multiplier)},
          {"leg", exit.leg}};
}

void to_json(nlohmann::ordered_json& json, const ExpiryRoll& roll) {
  json = {{"reopenAt", roll.reopen_at}};
}

}  // namespace zolt::strategy
