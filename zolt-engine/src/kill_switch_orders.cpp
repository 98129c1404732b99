#include "kill_switch_orders.hpp"

#include <cstdlib>
#include <utility>
#include <zolt/core/ist.hpp>
#include <zolt/engine/kill_switch.hpp>
#include <zolt/engine/kill_switch_record.hpp>
#include <zolt/engine/order_tag.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/orders.hpp>
#include <zolt/store/positions.hpp>

namespace zolt::engine::detail {
namespace {

bool is_working(const broker::BrokerOrder& order) {
  return order.status == OrderStatus::Pending || order.status == OrderStatus::Open ||
         order.status == OrderStatus::TriggerPending;
}

// The position under which the engine tracks an exit order with this id.
std::optional<PositionKey> tracked_exit_position(const Trader& trader, const std::string& tag) {
  for (const auto& [key, orders] : trader.tracked_orders) {
    for (const TrackedOrder& order : orders) {
      if (order.order_id == tag) return key;
    }
  }
  return std::nullopt;
}

// The order as the engine's own, completed from the store when its tag does not say; judged by
// its own tag when that cannot be told.
Task<broker::BrokerOrder> identified(TraderPtr trader, broker::BrokerOrder order,
                                     std::vector<std::string>& failures) {
  if (!trader->hooks.identify_own_order) co_return order;
  auto identify = trader->hooks.identify_own_order(trader, order);
  auto own = co_await std::move(identify);
  if (own) co_return std::move(*own);
  failures.push_back("order " + order.order_id + ": can't tell whether it is Dovra's (" +
                     own.error() + ")");
  co_return order;
}

// Whether an exit order of the engine is still closing its position, which it then keeps doing.
Task<bool> still_closing(TraderPtr trader, PositionKey key, broker::BrokerOrder order,
                         std::vector<std::string>& failures) {
  auto position = co_await store::get_position(trader->store, key.mode, key.strategy_id,
                                               key.instrument(), key.product);
  if (!position) {
    failures.push_back("exit order " + order.order_id +
                       " left working: " + internal_error(position.error()));
    co_return true;
  }
  if (!*position || (*position)->position.net_quantity == 0) co_return false;
  const std::int64_t unfilled =
      order.quantity > order.filled_quantity ? order.quantity - order.filled_quantity : 0;
  co_return std::llabs((*position)->position.net_quantity) >= unfilled;
}

// Whether the order's intent belongs to the strategy of a strategy scope.
Task<bool> intent_in_scope(TraderPtr trader, std::string scope, broker::BrokerOrder order,
                           std::vector<std::string>& failures) {
  if (scope == kGlobalScope) co_return true;
  auto intent = co_await store::get_order_intent(trader->store, *order.tag);
  if (!intent) {
    failures.push_back("order " + order.order_id +
                       " not cancelled: " + internal_error(intent.error()));
    co_return false;
  }
  co_return *intent && (*intent)->strategy_id == scope;
}

Task<void> cancel_order(TraderPtr trader, std::shared_ptr<broker::OrderApi> api,
                        broker::BrokerOrder order, TradingMode mode,
                        std::vector<std::string>& failures) {
  TextResult cancelled = std::unexpected(std::string(kNotInThisBuild));
  if (trader->hooks.cancel_broker_order) {
    auto cancel = trader->hooks.cancel_broker_order(trader, std::move(api), order.order_id, mode);
    cancelled = co_await std::move(cancel);
  }
  if (!cancelled) failures.push_back("cancel " + order.order_id + ": " + cancelled.error());
}

Task<void> cancel_in_book(TraderPtr trader, std::shared_ptr<broker::OrderApi> api, TradingMode mode,
                          std::string scope, std::vector<std::string>& failures) {
  auto book = co_await api->orders();
  if (!book) {
    failures.push_back("could not list orders: " + book.error().text());
    co_return;
  }
  for (broker::BrokerOrder& listed : book->orders) {
    if (!is_working(listed)) continue;
    const broker::BrokerOrder order = co_await identified(trader, std::move(listed), failures);
    if (!is_engine_order_tag(order.tag)) continue;
    if (const auto key = tracked_exit_position(*trader, *order.tag)) {
      const bool closing = co_await still_closing(trader, *key, order, failures);
      if (closing) continue;
    }
    const bool in_scope = co_await intent_in_scope(trader, scope, order, failures);
    if (!in_scope) continue;
    co_await cancel_order(trader, api, order, mode, failures);
  }
}

}  // namespace

Task<std::vector<std::string>> unconnected_orders(TraderPtr trader, std::string scope) {
  const std::vector<std::string> connected = connected_account_ids(*trader);
  const UtcTime now = trader->clock.now();
  auto intents = co_await store::open_intents(trader->store, TradingMode::Live, std::nullopt,
                                              ist_midnight(ist_date(now)));
  if (!intents) {
    co_return std::vector<std::string>{
        "could not check for working orders at accounts not connected: " +
        internal_error(intents.error())};
  }
  co_return unconnected_order_failures(*intents, scope, connected, now);
}

Task<std::vector<std::string>> cancel_own_orders(TraderPtr trader, TradingMode mode,
                                                 std::string scope) {
  std::vector<std::string> failures;
  if (mode == TradingMode::Paper) {
    co_await cancel_in_book(trader, trader->paper_broker, mode, scope, failures);
    co_return failures;
  }
  for (const std::string& account : connected_account_ids(*trader)) {
    auto api = engine_broker_for_account(*trader, account);
    if (!api) {
      failures.push_back(std::move(api.error()));
      continue;
    }
    co_await cancel_in_book(trader, std::move(*api), mode, scope, failures);
  }
  co_return failures;
}

Task<void> settle_live_order_books(TraderPtr trader) {
  if (!trader->hooks.resolve_orders_from_book) co_return;
  for (const std::string& account : connected_account_ids(*trader)) {
    auto resolve = trader->hooks.resolve_orders_from_book(trader, account, kKillSwitchBookLimit);
    auto resolved = co_await std::move(resolve);
    if (!resolved) {
      log::warn(kTraderLogTarget, kKillSwitchFetchFailed, log::kv("account", account),
                log::kv("error", resolved.error()));
    }
  }
}

}  // namespace zolt::engine::detail
