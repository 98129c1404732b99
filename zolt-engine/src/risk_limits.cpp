#include <zolt/broker/net_position.hpp>
#include <zolt/core/ist.hpp>
#include <zolt/engine/risk_limits.hpp>

namespace zolt::engine {

Decimal position_latest_price(const broker::MarketCache& cache, const store::Position& position) {
  const std::optional<broker::LastPrice> last = broker::ltp_cache_get(cache, position.position.key);
  return last ? last->ltp : position.position.average_price;
}

std::optional<Decimal> previous_close_today(const broker::MarketCache& cache,
                                            const InstrumentKey& key, IstDate today) {
  const std::optional<broker::Quote> quote = broker::quote_cache_get(cache, key);
  if (!quote || quote->close.sign() <= 0 || ist_date(quote->at) != today) return std::nullopt;
  return quote->close;
}

bool carried_from_earlier_day(const store::Position& position, UtcTime day_start) {
  return position.opened_at && *position.opened_at < day_start;
}

Decimal day_pnl_at(const store::Position& position, std::span<const store::RiskFill> fills,
                   const Decimal& price, std::optional<Decimal> previous_close) {
  const broker::BrokerPosition& book = position.position;
  if (!previous_close) return broker::position_total_pnl(book, price);
  Decimal filled_today;
  Decimal cost_today;
  for (const store::RiskFill& fill : fills) {
    if (fill.strategy_id != position.strategy_id || fill.key != book.key ||
        fill.product != book.product) {
      continue;
    }
    const Decimal signed_quantity =
        fill.side == Side::Buy ? Decimal(fill.quantity) : -Decimal(fill.quantity);
    filled_today += signed_quantity;
    cost_today += signed_quantity * fill.price;
  }
  const Decimal carried = Decimal(book.net_quantity) - filled_today;
  if (carried.is_zero()) return broker::position_total_pnl(book, price);
  return Decimal(book.net_quantity) * price - carried * *previous_close - cost_today;
}

Decimal position_day_pnl(const broker::MarketCache& cache, const store::Position& position,
                         std::span<const store::RiskFill> fills, UtcTime day_start) {
  std::optional<Decimal> previous_close;
  if (carried_from_earlier_day(position, day_start)) {
    previous_close = previous_close_today(cache, position.position.key, ist_date(day_start));
  }
  return day_pnl_at(position, fills, position_latest_price(cache, position), previous_close);
}

std::optional<Decimal> mtm_locked_floor(const strategy::MtmLock& lock, const Decimal& peak) {
  if (peak < lock.lock_at) return std::nullopt;
  if (!lock.trail_every || !lock.trail_by || lock.trail_every->sign() <= 0) return lock.lock_to;
  const Decimal steps = ((peak - lock.lock_at) / *lock.trail_every).round_dp(0, Rounding::Floor);
  return lock.lock_to + steps * *lock.trail_by;
}

std::string_view basket_exit_reason_text(BasketExitReason reason) {
  return reason == BasketExitReason::StopLoss ? "stop_loss" : "target";
}

std::optional<BasketExitReason> basket_exit_reason(const strategy::AdvancedSettings& settings,
                                                   const Decimal& combined,
                                                   std::optional<Decimal> floor) {
  if (settings.combined_stop && combined <= -*settings.combined_stop) {
    return BasketExitReason::StopLoss;
  }
  if (settings.combined_target && combined >= *settings.combined_target) {
    return BasketExitReason::Target;
  }
  if (floor && combined <= *floor) return BasketExitReason::Target;
  return std::nullopt;
}

bool has_basket_limits(const strategy::AdvancedSettings& settings) {
  return settings.combined_stop || settings.combined_target || settings.mtm_lock;
}

std::optional<std::string> strategy_loss_reached(const Decimal& day_pnl,
                                                 std::optional<Decimal> limit) {
  if (!limit || day_pnl > -*limit) return std::nullopt;
  return "daily loss ₹" + (-day_pnl).text() + " reached limit ₹" + limit->text();
}

std::optional<std::string> account_loss_reached(const Decimal& total,
                                                std::optional<Decimal> limit) {
  if (!limit || total > -*limit) return std::nullopt;
  return "account daily loss ₹" + (-total).text() + " reached limit ₹" + limit->text();
}

std::optional<std::string> profit_target_reached(const Decimal& total,
                                                 std::optional<Decimal> target) {
  if (!target || total < *target) return std::nullopt;
  return "daily profit target ₹" + target->text() + " reached (₹" + total.text() +
         ") — profits locked";
}

}  // namespace zolt::engine
