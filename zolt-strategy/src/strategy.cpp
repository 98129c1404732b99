#include <zolt/core/json_decimal.hpp>
#include <zolt/core/json_writer.hpp>
#include <zolt/strategy/instant.hpp>
#include <zolt/strategy/strategy.hpp>

#include "json_out.hpp"

namespace zolt::strategy {
namespace {

// The configuration members, asked for in declared order on the reader of the record that holds
// them (the stored configuration, or a whole strategy).
struct ConfigFields {
  explicit ConfigFields(json::ObjectReader& r)
      : product(r.required<Product>("product")),
        lots(r.required<std::uint32_t>("lots")),
        entry_order(r.required<EntryOrder>("entryOrder")),
        allow_short(r.required<bool>("allowShort")),
        entry_window(r.optional<TimeWindow>("entryWindow")),
        exit_time(r.optional<TimeOfDay>("exitTime")),
        max_open_positions(r.optional<std::uint32_t>("maxOpenPositions")),
        max_trades_per_day(r.optional<std::uint32_t>("maxTradesPerDay")),
        max_daily_loss(r.optional<Decimal>("maxDailyLoss")),
        stop_loss(r.optional<ExitLevel>("stopLoss")),
        target(r.optional<ExitLevel>("target")),
        advanced(r.with_default("advanced", AdvancedSettings{})) {}

  // Once the reader has found no fault.
  StrategyConfig take() {
    return StrategyConfig{*product,
                          *lots,
                          std::move(*entry_order),
                          *allow_short,
                          *entry_window,
                          *exit_time,
                          *max_open_positions,
                          *max_trades_per_day,
                          *max_daily_loss,
                          *stop_loss,
                          *target,
                          std::move(*advanced)};
  }

  json::Field<Product> product;
  json::Field<std::uint32_t> lots;
  json::Field<EntryOrder> entry_order;
  json::Field<bool> allow_short;
  json::Field<std::optional<TimeWindow>> entry_window;
  json::Field<std::optional<TimeOfDay>> exit_time;
  json::Field<std::optional<std::uint32_t>> max_open_positions;
  json::Field<std::optional<std::uint32_t>> max_trades_per_day;
  json::Field<std::optional<Decimal>> max_daily_loss;
  json::Field<std::optional<ExitLevel>> stop_loss;
  json::Field<std::optional<ExitLevel>> target;
  json::Field<AdvancedSettings> advanced;
};

void put_config_members(nlohmann::ordered_json& json, const StrategyConfig& config) {
  using detail::nullable;
  json["product"] = config.product;
  json["lots"] = config.lots;
  json["entryOrder"] = config.entry_order;
  json["allowShort"] = config.allow_short;
  json["entryWindow"] = nullable(config.entry_window);
  json["exitTime"] = nullable(config.exit_time);
  json["maxOpenPositions"] = nullable(config.max_open_positions);
  json["maxTradesPerDay"] = nullable(config.max_trades_per_day);
  json["maxDailyLoss"] = nullable(config.max_daily_loss);
  json["stopLoss"] = nullable(config.stop_loss);
  json["target"] = nullable(config.target);
  json["advanced"] = config.advanced;
}

}  // namespace

json::JsonResult<StrategyConfig> read_strategy_config(std::string_view text) {
  return json::decode<StrategyConfig>(text);
}

std::string write_strategy_config(const StrategyConfig& config) {
  return json::write(nlohmann::ordered_json(config));
}

void to_json(nlohmann::ordered_json& json, const StrategyConfig& config) {
  json = nlohmann::ordered_json::object();
  put_config_members(json, config);
}

void to_json(nlohmann::ordered_json& json, const Strategy& strategy) {
  json = {{"id", strategy.id},
          {"name", strategy.name},
          {"enabled", strategy.enabled},
          {"mode", strategy.mode},
          {"brokerAccountId", detail::nullable(strategy.broker_account_id)},
          {"webhookId", strategy.webhook_id}};
  put_config_members(json, strategy.config);
  json["createdAt"] = instant_text(strategy.created_at);
  json["updatedAt"] = instant_text(strategy.updated_at);
}

nlohmann::json strategy_to_json(const Strategy& strategy) {
  return nlohmann::json(nlohmann::ordered_json(strategy));
}

json::JsonResult<StrategyConfig> decode_json(json::Node value, std::type_identity<StrategyConfig>) {
  auto r = value.object("struct Config");
  if (!r) return std::unexpected(r.error());
  ConfigFields config(*r);
  return r->finish([&] { return config.take(); });
}

json::JsonResult<Strategy> decode_json(json::Node value, std::type_identity<Strategy>) {
  auto r = value.object("struct Strategy");
  if (!r) return std::unexpected(r.error());
  auto id = r->required<std::string>("id");
  auto name = r->required<std::string>("name");
  auto enabled = r->required<bool>("enabled");
  auto mode = r->required<TradingMode>("mode");
  auto broker_account_id = r->optional<std::string>("brokerAccountId");
  auto webhook_id = r->required<std::string>("webhookId");
  ConfigFields config(*r);
  auto created_at = r->required("createdAt", read_instant);
  auto updated_at = r->required("updatedAt", read_instant);
  return r->finish([&] {
    return Strategy{std::move(*id), std::move(*name),   *enabled,
                    *mode,          *broker_account_id, std::move(*webhook_id),
                    config.take(),  *created_at,        *updated_at};
  });
}

}  // namespace zolt::strategy
