#pragma once
// The day's money guard: what a position, a strategy and the account made or lost today, and
// the limits that act on it (loss and profit limits act when reached).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <zolt/broker/market_cache.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/store/fills.hpp>
#include <zolt/store/position_rows.hpp>
#include <zolt/strategy/advanced_settings.hpp>
#include <zolt/strategy/profit_lock.hpp>

namespace zolt::engine {

// The latest price held for the position's contract, else its average price (no unrealised
// part then).
Decimal position_latest_price(const broker::MarketCache& cache, const store::Position& position);

// The previous close of the contract's quote when the quote is stamped on `today` (IST) and the
// close is above 0.
std::optional<Decimal> previous_close_today(const broker::MarketCache& cache,
                                            const InstrumentKey& key, IstDate today);

// Whether a position opened before today's start: only such a position can count from the
// previous close.
bool carried_from_earlier_day(const store::Position& position, UtcTime day_start);

// Today's P&L of a position at `price`. A position carried over from an earlier day whose
// `previous_close` is known counts its carried part from that close and today's fills (those of
// its strategy, contract and product) from their own prices; any other position counts its
// realised P&L plus its unrealised P&L at the price.
Decimal day_pnl_at(const store::Position& position, std::span<const store::RiskFill> fills,
                   const Decimal& price, std::optional<Decimal> previous_close);

// day_pnl_at with the cache's latest price and previous close.
Decimal position_day_pnl(const broker::MarketCache& cache, const store::Position& position,
                         std::span<const store::RiskFill> fills, UtcTime day_start);

// The profit floor of a locked basket once the peak has reached `lock_at`: `lock_to`, raised by
// `trail_by` for every whole `trail_every` above `lock_at` when both are set and `trail_every`
// is above 0. None before the lock engages.
std::optional<Decimal> mtm_locked_floor(const strategy::MtmLock& lock, const Decimal& peak);

enum class BasketExitReason { StopLoss, Target };
std::string_view basket_exit_reason_text(BasketExitReason reason);  // "stop_loss", "target"

// The first rule that holds: the combined stop (a loss of at least it), the combined target,
// then the locked floor.
std::optional<BasketExitReason> basket_exit_reason(const strategy::AdvancedSettings& settings,
                                                   const Decimal& combined,
                                                   std::optional<Decimal> floor);

// Whether any of the basket limits (combined stop, combined target, profit lock) is set.
bool has_basket_limits(const strategy::AdvancedSettings& settings);

// The kill reasons of the three day limits; None while the amount has not reached the limit.
std::optional<std::string> strategy_loss_reached(const Decimal& day_pnl,
                                                 std::optional<Decimal> limit);
std::optional<std::string> account_loss_reached(const Decimal& total, std::optional<Decimal> limit);
std::optional<std::string> profit_target_reached(const Decimal& total,
                                                 std::optional<Decimal> target);

}  // namespace zolt::engine
