#include <zolt/paper/net_position.hpp>
#include <zolt/paper/paper_broker.hpp>

#include "paper_texts.hpp"

namespace zolt::paper {

namespace {

// Whether a price reaches the order's limit: at or below it for a buy, at or above for a sell.
bool reaches(Side side, const Decimal& price, const Decimal& limit) {
  return side == Side::Buy ? price <= limit : price >= limit;
}

// A stop order's trigger: at or above it for a buy, at or below for a sell.
bool triggers(Side side, const Decimal& price, const Decimal& trigger) {
  return side == Side::Buy ? price >= trigger : price <= trigger;
}

// A market-like fill: the price moved against the order by the slippage, then put on the tick
// grid (the nearest tick, exactly half a tick up) or, without a usable tick, on 2 places.
Decimal slipped_fill_price(Side side, const Decimal& price, const Decimal& slippage_bps,
                           const std::optional<Decimal>& tick) {
  static const Decimal half = Decimal(1) / 2;
  const Decimal slip = slippage_bps / 10000;
  const Decimal slipped = price * (side == Side::Buy ? 1 + slip : 1 - slip);
  if (!tick || tick->sign() <= 0) return slipped.round_dp(2);
  return (slipped / *tick + half).round_dp(0, Rounding::Floor) * *tick;
}

}  // namespace

std::optional<Decimal> PaperBroker::tick_size(const InstrumentKey& key) const {
  std::lock_guard lock(tick_sizes_mutex_);
  const auto found = tick_sizes_.find(key);
  return found == tick_sizes_.end() ? std::nullopt : found->second;
}

void PaperBroker::match_paper_orders(const InstrumentKey& key, const Decimal& price, UtcTime at,
                                     bool from_alert) {
  std::vector<BookedFill> fills;
  std::optional<std::optional<Decimal>> tick;  // read once, at the first market-like fill
  {
    std::lock_guard lock(orders_mutex_);
    for (const auto& id : orders_.ids_for(key)) {
      auto& order = *orders_.find(id);
      bool triggered = false;
      if (order.status == OrderStatus::TriggerPending) {
        if (!order.trigger_price || !triggers(order.side, price, *order.trigger_price)) continue;
        order.status = OrderStatus::Open;
        triggered = true;
      }
      std::optional<Decimal> fill_price;
      if (order.order_type == OrderType::Market || order.order_type == OrderType::SlM) {
        if (!tick) tick.emplace(tick_size(key));
        fill_price = slipped_fill_price(order.side, price, slippage_bps_, *tick);
      } else if (order.price && reaches(order.side, price, *order.price)) {
        fill_price = price;  // at or better than the limit; no slippage
      }
      if (!fill_price) {
        if (triggered) {
          order.updated_at = at;
          report(order);
        }
        continue;
      }
      const std::uint32_t quantity =
          order.quantity > order.filled_quantity ? order.quantity - order.filled_quantity : 0;
      order.filled_quantity = order.quantity;
      order.average_price = *fill_price;
      order.status = OrderStatus::Complete;
      order.updated_at = at;
      if (from_alert) order.status_message = std::string(kAlertPriceFill);
      // Only working orders are ever booked, so a filled one is all there is to remove.
      fills.push_back({*orders_.take(id), quantity, *fill_price});
    }
  }
  for (const auto& fill : fills) apply_fill(fill, at);
}

void PaperBroker::apply_fill(const BookedFill& fill, UtcTime at) {
  const auto& order = fill.order;
  {
    std::lock_guard lock(positions_mutex_);
    const PositionSlot slot{order.key, order.product};
    auto [entry, inserted] = positions_.try_emplace(slot);
    if (inserted) {
      entry->second.mode = TradingMode::Paper;
      entry->second.key = order.key;
      entry->second.product = order.product;
    }
    paper_position_apply_fill(entry->second, order.side, fill.quantity, fill.price);
  }
  report(order);
  report(Fill{order.order_id, order.key, fill.price, at, fill.quantity, TradingMode::Paper,
              order.side});
}

void PaperBroker::match_latest_price(const InstrumentKey& key) {
  if (const auto latest = ltp_cache_get(*market_, key)) {
    match_paper_orders(key, latest->ltp, clock_.now(), latest->seeded);
  }
}

Task<void> PaperBroker::ensure_tick_size(InstrumentKey key) {
  {
    std::lock_guard lock(tick_sizes_mutex_);
    if (tick_sizes_.contains(key)) co_return;
  }
  if (!instruments()) co_return;  // nothing learnt: asked again once a source is installed
  const auto instrument = co_await lookup(key);
  std::optional<Decimal> tick;
  if (instrument && instrument->tick_size.sign() > 0) tick = instrument->tick_size;
  std::lock_guard lock(tick_sizes_mutex_);
  tick_sizes_.insert_or_assign(std::move(key), tick);
}

bool PaperBroker::tick_size_wanted(const InstrumentKey& key) const {
  {
    std::lock_guard lock(tick_sizes_mutex_);
    if (tick_sizes_.contains(key)) return false;
  }
  if (!instruments()) return false;
  std::lock_guard lock(orders_mutex_);
  return orders_.has_orders_for(key);
}

}  // namespace zolt::paper
