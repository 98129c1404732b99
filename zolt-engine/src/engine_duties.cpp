#include <utility>
#include <zolt/engine/day_roll.hpp>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/engine/risk_limits_check.hpp>

namespace zolt::engine {

Task<TextResult> engine_clock_duties(TraderPtr trader, UtcTime now) {
  auto roll = clock_duties_day_roll(trader, now);
  auto rolled = co_await std::move(roll);
  if (!rolled || !trader->hooks.run_clock_duties) co_return rolled;
  auto later = trader->hooks.run_clock_duties(trader, now);
  co_return co_await std::move(later);
}

Task<void> engine_price_tick(TraderPtr trader, broker::PriceTick tick) {
  if (price_tick_duties_due(*trader)) {
    auto check = daily_risk_tick_duty(trader, trader->clock.now());
    co_await std::move(check);
  }
  if (!trader->hooks.on_price_tick) co_return;
  auto handling = trader->hooks.on_price_tick(trader, std::move(tick));
  co_await std::move(handling);
}

}  // namespace zolt::engine
