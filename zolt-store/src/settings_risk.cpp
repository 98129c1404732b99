#include <zolt/core/json_decimal.hpp>
#include <zolt/store/settings_risk.hpp>

namespace zolt::store {
namespace {

template <class T>
nlohmann::ordered_json nullable(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

json::JsonResult<RiskSettings> decode_json(json::Node value, std::type_identity<RiskSettings>) {
  using strategy::TimeOfDay;
  auto r = value.object("struct RiskSettings");
  if (!r) return std::unexpected(std::move(r.error()));
  auto square_off_time = r->optional<TimeOfDay>("squareOffTime");
  auto max_daily_loss_live = r->optional<Decimal>("maxDailyLossLive");
  auto max_daily_loss_paper = r->optional<Decimal>("maxDailyLossPaper");
  auto daily_profit_target_live = r->optional<Decimal>("dailyProfitTargetLive");
  auto daily_profit_target_paper = r->optional<Decimal>("dailyProfitTargetPaper");
  auto max_order_value_live = r->optional<Decimal>("maxOrderValueLive");
  auto max_orders_per_day_live = r->optional<std::uint32_t>("maxOrdersPerDayLive");
  auto max_working_orders_live = r->optional<std::uint32_t>("maxWorkingOrdersLive");
  auto expiry_exit_time = r->with_default("expiryExitTime", RiskSettings{}.expiry_exit_time);
  auto fo_session_end = r->optional<TimeOfDay>("foSessionEnd");
  auto paper_when_closed = r->with_default("paperWhenClosed", false);
  return r->finish([&] {
    return RiskSettings{
        *square_off_time,          *max_daily_loss_live,       *max_daily_loss_paper,
        *daily_profit_target_live, *daily_profit_target_paper, *max_order_value_live,
        *max_orders_per_day_live,  *max_working_orders_live,   *expiry_exit_time,
        *fo_session_end,           *paper_when_closed};
  });
}

void to_json(nlohmann::ordered_json& json, const RiskSettings& settings) {
  json = {{"squareOffTime", nullable(settings.square_off_time)},
          {"maxDailyLossLive", nullable(settings.max_daily_loss_live)},
          {"maxDailyLossPaper", nullable(settings.max_daily_loss_paper)},
          {"dailyProfitTargetLive", nullable(settings.daily_profit_target_live)},
          {"dailyProfitTargetPaper", nullable(settings.daily_profit_target_paper)},
          {"maxOrderValueLive", nullable(settings.max_order_value_live)},
          {"maxOrdersPerDayLive", nullable(settings.max_orders_per_day_live)},
          {"maxWorkingOrdersLive", nullable(settings.max_working_orders_live)},
          {"expiryExitTime", nullable(settings.expiry_exit_time)},
          {"foSessionEnd", nullable(settings.fo_session_end)},
          {"paperWhenClosed", settings.paper_when_closed}};
}

}  // namespace zolt::store
