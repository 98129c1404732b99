#include "risk_limits_basket.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <zolt/broker/net_position.hpp>
#include <zolt/engine/flatten.hpp>
#include <zolt/engine/position_claims.hpp>
#include <zolt/engine/risk_limits.hpp>
#include <zolt/store/audit.hpp>
#include <zolt/store/strategy_state.hpp>

namespace zolt::engine::detail {
namespace {

// Claimed, or its exit started less than 30 seconds ago (or at a time still to come).
bool busy_with_exit(const Trader& trader, const PositionKey& key) {
  if (trader.claims.contains(key)) return true;
  const auto started = trader.exit_started.find(key);
  if (started == trader.exit_started.end()) return false;
  const SteadyTime now = trader.clock.steady_now();
  return started->second > now || now - started->second < kExitRestartGap;
}

// Raises the stored peak of the strategy's basket to `combined` and gives the floor it locks.
std::optional<Decimal> locked_floor(Trader& trader, const ModeScope& key,
                                    const strategy::MtmLock& lock, const Decimal& combined) {
  const auto [entry, added] = trader.mtm_peaks.try_emplace(key, combined);
  if (!added) entry->second = std::max(entry->second, combined);
  return mtm_locked_floor(lock, entry->second);
}

store::IntentPurpose exit_purpose(BasketExitReason reason) {
  return reason == BasketExitReason::StopLoss ? store::IntentPurpose::StopLoss
                                              : store::IntentPurpose::Target;
}

Task<void> audit_basket_exit(TraderPtr trader, TradingMode mode, std::string strategy_id,
                             Decimal combined, BasketExitReason reason,
                             std::optional<Decimal> floor) {
  store::NewAuditEvent event;
  event.actor = store::AuditActor::System;
  event.kind = "basket.exit";
  event.mode = mode;
  event.details = nlohmann::json{
      {"lockedFloor", floor ? nlohmann::json(floor->text()) : nlohmann::json(nullptr)},
      {"pnl", combined.text()},
      {"reason", std::string(basket_exit_reason_text(reason))},
      {"strategy", std::move(strategy_id)},
  };
  auto appended = co_await store::append_audit_event(trader->store, std::move(event));
  (void)appended;  // the exit goes ahead without its audit row
}

Task<TextResult> basket_exit(TraderPtr trader, TradingMode mode, strategy::Strategy strategy,
                             std::vector<store::Position> legs, Decimal combined,
                             BasketExitReason reason, std::optional<Decimal> floor) {
  trader->mtm_peaks.erase(ModeScope{mode, strategy.id});
  co_await audit_basket_exit(trader, mode, strategy.id, combined, reason, floor);
  drop_strategy_baskets(*trader, mode, strategy.id);
  auto closed = co_await exit_positions_summary(ExitRequest::engine(), trader, std::move(legs),
                                                exit_purpose(reason));
  if (!closed) {
    publish_notice(*trader, NoticeLevel::Error,
                   std::string(trading_mode_text(mode)) + ": " + strategy.name +
                       " basket exit: " + closed.error());
  }
  auto flat = co_await store::set_strategy_direction(trader->store, strategy.id, mode,
                                                     store::Direction::Flat);
  if (!flat) co_return std::unexpected(internal_error(flat.error()));
  co_return TextResult();
}

}  // namespace

Task<TextResult> check_basket_limits(TraderPtr trader, TradingMode mode,
                                     strategy::Strategy strategy,
                                     std::vector<store::Position> positions) {
  const strategy::AdvancedSettings& advanced = strategy.config.advanced;
  const ModeScope peak_key{mode, strategy.id};
  std::vector<store::Position> legs;
  for (store::Position& position : positions) {
    if (position.strategy_id == strategy.id && position.position.net_quantity != 0) {
      legs.push_back(std::move(position));
    }
  }
  if (legs.empty()) {
    trader->mtm_peaks.erase(peak_key);
    co_return TextResult();
  }
  const bool all_busy = std::ranges::all_of(legs, [&](const store::Position& leg) {
    return busy_with_exit(*trader, position_key_of(leg));
  });
  if (all_busy) co_return TextResult();

  Decimal combined;
  for (const store::Position& leg : legs) {
    combined += broker::position_unrealised_pnl(leg.position,
                                                position_latest_price(*trader->market_cache, leg));
  }
  std::optional<Decimal> floor;
  if (advanced.mtm_lock) floor = locked_floor(*trader, peak_key, *advanced.mtm_lock, combined);
  const std::optional<BasketExitReason> reason = basket_exit_reason(advanced, combined, floor);
  if (!reason) co_return TextResult();
  co_return co_await basket_exit(trader, mode, std::move(strategy), std::move(legs), combined,
                                 *reason, floor);
}

}  // namespace zolt::engine::detail
