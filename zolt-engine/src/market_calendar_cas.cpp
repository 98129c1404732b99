#include <algorithm>
#include <zolt/engine/market_calendar_cas.hpp>
#include <zolt/engine/market_calendar_hours.hpp>

namespace zolt::engine {

std::optional<CasExitPlan> cas_exit_window(
    const std::optional<strategy::TimeOfDay>& fo_session_end_setting,
    const strategy::Strategy& strategy, IstDate date, std::chrono::nanoseconds time) {
  const auto& advanced = strategy.config.advanced;
  if (!advanced.cas_exit) return std::nullopt;
  const strategy::CasExit& exit = *advanced.cas_exit;
  const strategy::TimeOfDay close = fo_session_end(fo_session_end_setting, date);
  if (date < kClosingAuctionStart) return std::nullopt;
  if (time < exit.start.since_midnight() || time >= close.since_midnight()) return std::nullopt;

  CasExitPlan plan;
  plan.atr_length = advanced.shorter_closing ? 5 : 10;
  plan.atr_multiplier = advanced.shorter_closing ? 2.0 : 3.0;
  plan.candle_length = std::chrono::minutes{std::max<std::uint32_t>(exit.timeframe_minutes, 1)};
  plan.settings = exit;
  plan.window_start = ist_epoch_seconds(date, exit.start);
  return plan;
}

}  // namespace zolt::engine
