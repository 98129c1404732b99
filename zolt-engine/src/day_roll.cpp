#include <utility>
#include <zolt/core/ist.hpp>
#include <zolt/engine/day_roll.hpp>
#include <zolt/engine/day_roll_books.hpp>
#include <zolt/engine/engine_positions.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/day_roll_rows.hpp>

namespace zolt::engine {
namespace {

using RollResult = std::expected<bool, std::string>;

// Moves the remembered day to `today`; false when it was already there.
bool remember_day(Trader& trader, IstDate today) {
  if (trader.day.day == today) return false;
  trader.day.day = today;
  trader.day.daily_duties.clear();
  return true;
}

bool left_from_earlier_day(const broker::BrokerOrder& order, UtcTime cutoff) {
  const bool working = order.status == OrderStatus::Pending || order.status == OrderStatus::Open ||
                       order.status == OrderStatus::TriggerPending;
  return working && order.placed_at < cutoff && order.key.exchange != Exchange::DELTA;
}

// Cancels the paper orders left working from earlier days; the book or a cancel failing changes
// nothing else.
Task<void> cancel_earlier_paper_orders(TraderPtr trader, UtcTime cutoff) {
  if (!trader->paper_broker) co_return;
  auto book = co_await trader->paper_broker->orders();
  if (!book) co_return;
  for (const broker::BrokerOrder& order : book->orders) {
    if (!left_from_earlier_day(order, cutoff)) continue;
    auto cancelled = co_await trader->paper_broker->cancel(order.order_id);
    (void)cancelled;
  }
}

Task<TextResult> expire_day_orders(TraderPtr trader, UtcTime cutoff) {
  auto expired =
      co_await store::expire_earlier_day_orders(trader->store, trader->clock.now(), cutoff);
  if (!expired) co_return std::unexpected(internal_error(expired.error()));
  if (*expired > 0) {
    log::info(kTraderLogTarget, kDayOrdersExpired, log::kv("expired", *expired));
    publish(*trader, OrdersChanged{TradingMode::Paper});
    publish(*trader, OrdersChanged{TradingMode::Live});
  }
  co_return TextResult();
}

// Closes the books of the days before `today`.
Task<TextResult> close_earlier_days(TraderPtr trader, IstDate today) {
  const UtcTime cutoff = ist_midnight(today);
  auto recorded = co_await record_earlier_day_performance(trader->store, cutoff);
  if (!recorded) co_return std::unexpected(internal_error(recorded.error()));
  auto reset = co_await store::reset_earlier_positions(trader->store, cutoff);
  if (!reset) co_return std::unexpected(internal_error(reset.error()));
  co_await cancel_earlier_paper_orders(trader, cutoff);
  auto expired = co_await expire_day_orders(trader, cutoff);
  if (!expired) co_return std::unexpected(std::move(expired.error()));
  auto reloaded = co_await reload_engine_positions(trader);
  if (!reloaded) co_return std::unexpected(std::move(reloaded.error()));
  co_return TextResult();
}

Task<RollResult> roll_on_strand(TraderPtr trader, UtcTime now) {
  const IstDate today = ist_date(now);
  const std::optional<IstDate> previous = trader->day.day;
  if (!remember_day(*trader, today)) co_return false;
  auto closed = co_await close_earlier_days(trader, today);
  if (!closed) {
    // Forgotten again, so the next pass tries once more: books left half closed would otherwise
    // wait for the next date, and yesterday's kills would stay armed all day.
    if (trader->day.day == today) trader->day.day = previous;
    co_return std::unexpected(std::move(closed.error()));
  }
  co_return true;
}

Task<TextResult> clock_roll_on_strand(TraderPtr trader, UtcTime now) {
  auto rolled = co_await roll_on_strand(trader, now);
  if (!rolled) co_return std::unexpected(std::move(rolled.error()));
  if (*rolled) {
    trader->kill.kill_set.clear();
    trader->held_exits.clear();
    trader->position_notes.clear();
  }
  co_return TextResult();
}

}  // namespace

Task<std::expected<bool, std::string>> day_roll(TraderPtr trader, UtcTime now) {
  auto work = [now](Trader& on_strand) {
    return roll_on_strand(on_strand.shared_from_this(), now);
  };
  auto call = engine_call(std::move(trader), std::move(work));
  co_return co_await std::move(call);
}

Task<TextResult> clock_duties_day_roll(TraderPtr trader, UtcTime now) {
  auto work = [now](Trader& on_strand) {
    return clock_roll_on_strand(on_strand.shared_from_this(), now);
  };
  auto call = engine_call(std::move(trader), std::move(work));
  co_return co_await std::move(call);
}

}  // namespace zolt::engine
