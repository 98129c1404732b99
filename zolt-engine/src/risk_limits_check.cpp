#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zolt/core/ist.hpp>
#include <zolt/engine/kill_switch.hpp>
#include <zolt/engine/kill_switch_record.hpp>
#include <zolt/engine/risk_limits.hpp>
#include <zolt/engine/risk_limits_check.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/fills.hpp>
#include <zolt/store/positions.hpp>
#include <zolt/store/risk_days.hpp>
#include <zolt/store/strategy_rows.hpp>

#include "risk_limits_basket.hpp"

namespace zolt::engine {
namespace {

// What one run knows of the day.
struct RiskDay {
  IstDate today;
  UtcTime day_start;
  TradingSettings settings;
};

// Today's fills of the mode, read only when some position carried over from an earlier day has
// a previous close stamped today (only such a position needs them).
Task<store::StoreResult<std::vector<store::RiskFill>>> fills_if_needed(
    TraderPtr trader, TradingMode mode, RiskDay day, std::vector<store::Position> positions) {
  for (const store::Position& position : positions) {
    if (!carried_from_earlier_day(position, day.day_start)) continue;
    if (!previous_close_today(*trader->market_cache, position.position.key, day.today)) continue;
    co_return co_await store::load_risk_fills(trader->store, mode, day.day_start);
  }
  co_return std::vector<store::RiskFill>{};
}

// Today's P&L of the positions of one strategy, or of all of them without one.
Decimal day_pnl_of(const Trader& trader, const std::vector<store::Position>& positions,
                   const std::vector<store::RiskFill>& fills,
                   std::optional<std::string_view> strategy_id, UtcTime day_start) {
  Decimal sum;
  for (const store::Position& position : positions) {
    if (strategy_id && position.strategy_id != *strategy_id) continue;
    sum += position_day_pnl(*trader.market_cache, position, fills, day_start);
  }
  return sum;
}

// Trips the scope's kill switch unless it already tripped today. A kill the store could not
// keep is still armed in memory, and counts: it must not trip again on every run.
Task<TextResult> trip_once(TraderPtr trader, TradingMode mode, RiskDay day, std::string scope,
                           std::string reason) {
  if (trader->kill.kill_set.contains(ModeScope{mode, scope})) co_return TextResult();
  auto kill = co_await store::get_day_kill(trader->store, day.today, scope, mode);
  if (!kill) co_return std::unexpected(internal_error(kill.error()));
  if (*kill) co_return TextResult();
  auto tripped = co_await trip_kill_switch(trader, store::AuditActor::System, mode,
                                           std::move(scope), std::move(reason));
  if (!tripped)
    log::error(kTraderLogTarget, kKillSwitchIncomplete, log::kv("error", tripped.error()));
  co_return TextResult();
}

Task<TextResult> check_mode(TraderPtr trader, TradingMode mode, RiskDay day,
                            std::vector<strategy::Strategy> strategies) {
  auto positions = co_await store::load_positions(trader->store, mode);
  if (!positions) co_return std::unexpected(internal_error(positions.error()));
  auto fills = co_await fills_if_needed(trader, mode, day, *positions);
  if (!fills) co_return std::unexpected(internal_error(fills.error()));

  for (strategy::Strategy& strategy : strategies) {
    const Decimal day_pnl = day_pnl_of(*trader, *positions, *fills, strategy.id, day.day_start);
    const std::optional<std::string> loss =
        strategy_loss_reached(day_pnl, strategy.config.max_daily_loss);
    if (has_basket_limits(strategy.config.advanced)) {
      auto basket = co_await detail::check_basket_limits(trader, mode, strategy, *positions);
      if (!basket) co_return basket;
    }
    if (loss) {
      auto tripped = co_await trip_once(trader, mode, day, strategy.id, *loss);
      if (!tripped) co_return tripped;
    }
  }
  // Every position of the mode counts for the account: manual ones, and those of strategies
  // deleted during the day, whose losses are as real as the others'.
  const Decimal total = day_pnl_of(*trader, *positions, *fills, std::nullopt, day.day_start);

  const bool live = mode == TradingMode::Live;
  const auto& limits = day.settings;
  const std::optional<std::string> reasons[] = {
      account_loss_reached(total, live ? limits.max_daily_loss_live : limits.max_daily_loss_paper),
      profit_target_reached(
          total, live ? limits.daily_profit_target_live : limits.daily_profit_target_paper),
  };
  for (const std::optional<std::string>& reason : reasons) {
    if (!reason) continue;
    auto tripped = co_await trip_once(trader, mode, day, std::string(kGlobalScope), *reason);
    if (!tripped) co_return tripped;
  }
  co_return TextResult();
}

Task<TextResult> check_on_strand(TraderPtr trader, UtcTime now) {
  const IstDate today = ist_date(now);
  const RiskDay day{today, ist_midnight(today), engine_trading_settings(*trader)};
  auto strategies = co_await store::load_strategies(trader->store);
  if (!strategies) co_return std::unexpected(internal_error(strategies.error()));
  for (const TradingMode mode : {TradingMode::Paper, TradingMode::Live}) {
    auto checked = co_await check_mode(trader, mode, day, strategies->strategies);
    if (!checked) co_return checked;
  }
  co_return TextResult();
}

// A run that cannot read the day's figures blocks new entries until a run succeeds again; the
// user hears of each change.
void note_check_outcome(Trader& trader, const TextResult& checked) {
  if (!checked) {
    if (!trader.risk_check_failure) {
      publish_notice(trader, NoticeLevel::Warning,
                     "Daily loss limits can't be checked (" + checked.error() +
                         "). New entries are blocked until they can.");
    }
    trader.risk_check_failure = checked.error();
  } else if (trader.risk_check_failure) {
    trader.risk_check_failure.reset();
    publish_notice(trader, NoticeLevel::Info,
                   "Daily loss limits are checked again. New entries are allowed.");
  }
}

Task<TextResult> check_and_note_on_strand(TraderPtr trader, UtcTime now) {
  auto checked = co_await check_on_strand(trader, now);
  note_check_outcome(*trader, checked);
  co_return checked;
}

}  // namespace

std::optional<std::string> risk_entry_block(const Trader& trader) {
  if (!trader.risk_check_failure) return std::nullopt;
  return "daily loss limits can't be checked (" + *trader.risk_check_failure +
         ") — entries blocked";
}

Task<TextResult> check_daily_risk_limits(TraderPtr trader, UtcTime now) {
  auto work = [now](Trader& on_strand) {
    return check_and_note_on_strand(on_strand.shared_from_this(), now);
  };
  auto call = engine_call(std::move(trader), std::move(work));
  co_return co_await std::move(call);
}

bool price_tick_duties_due(Trader& trader) {
  const SteadyTime now = trader.clock.steady_now();
  if (trader.tick_duty_stamp && now - *trader.tick_duty_stamp < kTickDutyGap) return false;
  trader.tick_duty_stamp = now;
  return true;
}

Task<void> daily_risk_tick_duty(TraderPtr trader, UtcTime now) {
  auto checked = co_await check_daily_risk_limits(std::move(trader), now);
  if (!checked) log::error(kTraderLogTarget, kLossCheckFailed, log::kv("error", checked.error()));
}

}  // namespace zolt::engine
