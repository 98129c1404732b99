#pragma once
// The account-wide risk limits and times kept under the setting `risk.config`.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::store {

inline constexpr std::string_view kRiskConfigKey = "risk.config";

// The defaults are those of an account without a `risk.config` row.
struct RiskSettings {
  std::optional<strategy::TimeOfDay> square_off_time = strategy::TimeOfDay::from_hms(15, 15, 0);
  std::optional<Decimal> max_daily_loss_live;
  std::optional<Decimal> max_daily_loss_paper;
  std::optional<Decimal> daily_profit_target_live;
  std::optional<Decimal> daily_profit_target_paper;
  std::optional<Decimal> max_order_value_live;
  std::optional<std::uint32_t> max_orders_per_day_live;
  std::optional<std::uint32_t> max_working_orders_live;
  std::optional<strategy::TimeOfDay> expiry_exit_time = strategy::TimeOfDay::from_hms(15, 30, 0);
  std::optional<strategy::TimeOfDay> fo_session_end;
  bool paper_when_closed = false;

  friend bool operator==(const RiskSettings&, const RiskSettings&) = default;
};

// A member that is missing reads as none, except `expiryExitTime` (15:30:00) and
// `paperWhenClosed` (false); null is always none. Unknown members are skipped.
json::JsonResult<RiskSettings> decode_json(json::Node value, std::type_identity<RiskSettings>);

// Every member in declared order, nones as null.
void to_json(nlohmann::ordered_json& json, const RiskSettings& settings);

}  // namespace zolt::store
