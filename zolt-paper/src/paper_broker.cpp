#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <zolt/paper/net_position.hpp>
#include <zolt/paper/paper_broker.hpp>

#include "book_rules.hpp"
#include "paper_texts.hpp"

namespace zolt::paper {

namespace {

// Ids of different runs are unlikely to collide; within a run they are unique.
std::uint64_t first_order_no(const Clock& clock) {
  return static_cast<std::uint64_t>(clock.now_ms() % 1'000'000) * 1000;
}

}  // namespace

std::size_t PaperBroker::PositionSlotHash::operator()(const PositionSlot& slot) const noexcept {
  return std::hash<InstrumentKey>{}(slot.key) * 31 + static_cast<std::size_t>(slot.product);
}

PaperBroker::PaperBroker(std::shared_ptr<broker::MarketCache> market,
                         UnboundedSender<PaperReport> reports, Clock& clock)
    : market_(std::move(market)),
      reports_(std::move(reports)),
      clock_(clock),
      next_order_no_(first_order_no(clock)) {}

PaperAccount PaperBroker::paper_account() const {
  std::shared_lock lock(account_mutex_);
  return account_;
}

void PaperBroker::paper_set_capital(PaperAccount account) {
  std::unique_lock lock(account_mutex_);
  account_ = std::move(account);
}

void PaperBroker::paper_set_span_data(std::shared_ptr<const SpanRiskData> span) {
  std::unique_lock lock(span_mutex_);
  span_.swap(span);  // the previous handle is released after the lock
}

void PaperBroker::paper_set_instrument_source(std::shared_ptr<broker::InstrumentLookup> source) {
  std::unique_lock lock(instruments_mutex_);
  instruments_.swap(source);
}

std::shared_ptr<const SpanRiskData> PaperBroker::span() const {
  std::shared_lock lock(span_mutex_);
  return span_;
}

std::shared_ptr<broker::InstrumentLookup> PaperBroker::instruments() const {
  std::shared_lock lock(instruments_mutex_);
  return instruments_;
}

Task<std::optional<broker::Instrument>> PaperBroker::lookup(InstrumentKey key) {
  auto source = instruments();
  if (!source) co_return std::nullopt;
  auto found = co_await source->by_key(std::move(key));
  // A failed read counts as not found.
  if (!found) co_return std::nullopt;
  co_return std::move(*found);
}

void PaperBroker::report(PaperReport item) {
  // Without a receiver the report is dropped; the operation still succeeds.
  static_cast<void>(reports_.send(std::move(item)));
}

void PaperBroker::paper_restore_orders(std::vector<broker::BrokerOrder> orders) {
  std::lock_guard lock(orders_mutex_);
  for (auto& order : orders) {
    if (order.mode == TradingMode::Paper && is_working(order.status)) orders_.put(std::move(order));
  }
}

void PaperBroker::paper_load_positions(std::vector<PaperPosition> rows) {
  std::unordered_map<PositionSlot, PaperPosition, PositionSlotHash> merged;
  for (auto& row : rows) {
    if (row.mode != TradingMode::Paper) continue;
    const PositionSlot slot{row.key, row.product};
    auto found = merged.find(slot);
    if (found == merged.end()) {
      merged.emplace(slot, std::move(row));
      continue;
    }
    // Rows of several strategies on one contract: opposite rows realise between their averages.
    auto& entry = found->second;
    entry.realised_pnl += row.realised_pnl;
    if (row.net_quantity != 0) {
      paper_position_apply_fill(entry, row.net_quantity < 0 ? Side::Sell : Side::Buy,
                                capped_magnitude(row.net_quantity), row.average_price);
    }
  }
  std::lock_guard lock(positions_mutex_);
  for (auto& [slot, position] : merged) positions_.insert_or_assign(slot, std::move(position));
}

std::int64_t PaperBroker::net_quantity(const InstrumentKey& key, Product product) const {
  std::lock_guard lock(positions_mutex_);
  const auto found = positions_.find(PositionSlot{key, product});
  return found == positions_.end() ? 0 : found->second.net_quantity;
}

Task<broker::BrokerResult<void>> PaperBroker::modify(std::string order_id,
                                                     broker::OrderChange change) {
  InstrumentKey key;
  {
    std::lock_guard lock(orders_mutex_);
    auto* found = orders_.find(order_id);
    if (!found) {
      co_return std::unexpected(
          broker::BrokerError::rejected(fmt::format(fmt::runtime(kNoWorkingOrder), order_id)));
    }
    auto& order = *found;
    if (change.quantity) order.quantity = std::max(*change.quantity, order.filled_quantity);
    if (change.price) order.price = change.price;
    if (change.trigger_price) order.trigger_price = change.trigger_price;
    order.updated_at = clock_.now();
    report(order);
    key = order.key;
  }
  co_await ensure_tick_size(key);
  match_latest_price(key);
  co_return broker::BrokerResult<void>{};
}

Task<broker::BrokerResult<void>> PaperBroker::cancel(std::string order_id) {
  std::optional<broker::BrokerOrder> removed;
  {
    std::lock_guard lock(orders_mutex_);
    removed = orders_.take(order_id);
  }
  if (!removed) {
    co_return std::unexpected(
        broker::BrokerError::rejected(fmt::format(fmt::runtime(kNoWorkingOrder), order_id)));
  }
  removed->status = OrderStatus::Cancelled;
  removed->updated_at = clock_.now();
  report(std::move(*removed));
  co_return broker::BrokerResult<void>{};
}

Task<broker::BrokerResult<broker::OrderBook>> PaperBroker::orders() {
  broker::OrderBook book;
  {
    std::lock_guard lock(orders_mutex_);
    book.orders = orders_.all();
  }
  co_return book;
}

Task<broker::BrokerResult<std::vector<PaperPosition>>> PaperBroker::positions() {
  std::vector<PaperPosition> listed;
  {
    std::lock_guard lock(positions_mutex_);
    listed.reserve(positions_.size());
    for (const auto& [slot, position] : positions_) listed.push_back(position);
  }
  co_return listed;
}

}  // namespace zolt::paper
