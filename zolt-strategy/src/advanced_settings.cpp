#include <zolt/core/json_decimal.hpp>
#include <zolt/strategy/advanced_settings.hpp>

#include "json_out.hpp"

namespace zolt::strategy {

json::JsonResult<AdvancedSettings> decode_json(json::Node value,
                                               std::type_identity<AdvancedSettings>) {
  auto r = value.object("struct AdvancedSettings");
  if (!r) return std::unexpected(r.error());
  auto trailing = r->optional<TrailingStop>("trailing");
  auto breakeven_after = r->optional<ExitLevel>("breakevenAfter");
  auto max_reentries = r->optional<std::uint32_t>("maxReentries");
  auto legs = r->with_default("legs", std::vector<LegTemplate>{});
  auto combined_stop = r->optional<Decimal>("combinedStop");
  auto combined_target = r->optional<Decimal>("combinedTarget");
  auto broker_stop = r->with_default("brokerStop", false);
  auto slicing = r->optional<Slicing>("slicing");
  auto time_limit_minutes = r->optional<std::uint32_t>("timeLimitMinutes");
  auto timed_entry = r->optional<TimedEntry>("timedEntry");
  auto mtm_lock = r->optional<MtmLock>("mtmLock");
  auto wait_trade = r->optional<WaitTrade>("waitTrade");
  auto reentry = r->optional<ReEntryMode>("reentry");
  auto range_breakout = r->optional<RangeBreakout>("rangeBreakout");
  auto alert_quantity = r->optional<AlertQuantity>("alertQuantity");
  auto symbol = r->optional<std::string>("symbol");
  auto allow_multiple = r->with_default("allowMultiple", false);
  auto sl_to_entry = r->with_default("slToEntry", false);
  auto expiry_roll = r->optional<ExpiryRoll>("expiryRoll");
  auto shorter_closing = r->with_default("shorterClosing", false);
  auto cas_exit = r->optional<CasExit>("casExit");
  auto message_rules = r->with_default("messageRules", std::vector<MessageRule>{});
  return r->finish([&] {
    return AdvancedSettings{
        .trailing = std::move(*trailing),
        .breakeven_after = std::move(*breakeven_after),
        .max_reentries = *max_reentries,
        .legs = std::move(*legs),
        .combined_stop = *combined_stop,
        .combined_target = *combined_target,
        .broker_stop = *broker_stop,
        .slicing = *slicing,
        .time_limit_minutes = *time_limit_minutes,
        .timed_entry = std::move(*timed_entry),
        .mtm_lock = *mtm_lock,
        .wait_trade = *wait_trade,
        .reentry = *reentry,
        .range_breakout = std::move(*range_breakout),
        .alert_quantity = *alert_quantity,
        .symbol = std::move(*symbol),
        .allow_multiple = *allow_multiple,
        .sl_to_entry = *sl_to_entry,
        .expiry_roll = *expiry_roll,
        .shorter_closing = *shorter_closing,
        .cas_exit = *cas_exit,
        .message_rules = std::move(*message_rules),
    };
  });
}

void to_json(nlohmann::ordered_json& json, const AdvancedSettings& settings) {
  using detail::nullable;
  json = {
      {"trailing", nullable(settings.trailing)},
      {"breakevenAfter", nullable(settings.breakeven_after)},
      {"maxReentries", nullable(settings.max_reentries)},
      {"legs", settings.legs},
      {"combinedStop", nullable(settings.combined_stop)},
      {"combinedTarget", nullable(settings.combined_target)},
      {"brokerStop", settings.broker_stop},
      {"slicing", nullable(settings.slicing)},
      {"timeLimitMinutes", nullable(settings.time_limit_minutes)},
      {"timedEntry", nullable(settings.timed_entry)},
      {"mtmLock", nullable(settings.mtm_lock)},
      {"waitTrade", nullable(settings.wait_trade)},
      {"reentry", nullable(settings.reentry)},
      {"rangeBreakout", nullable(settings.range_breakout)},
      {"alertQuantity", nullable(settings.alert_quantity)},
      {"symbol", nullable(settings.symbol)},
      {"allowMultiple", settings.allow_multiple},
      {"slToEntry", settings.sl_to_entry},
      {"expiryRoll", nullable(settings.expiry_roll)},
      {"shorterClosing", settings.shorter_closing},
      {"casExit", nullable(settings.cas_exit)},
      {"messageRules", settings.message_rules},
  };
}

}  // namespace zolt::strategy
