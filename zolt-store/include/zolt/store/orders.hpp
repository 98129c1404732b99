#pragma once
// Queries over order intents and broker orders, and the two status writes of an intent. Each
// runs its statements on the pool outside any transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <zolt/broker/broker_order.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/order_rows.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// 00:00 India Standard Time of the IST date of `now`, as a UTC instant (18:30 UTC).
UtcTime ist_day_start(UtcTime now);

// Newest placed first, both modes without one; the limit is clamped to [1, 5000].
Task<StoreResult<std::vector<broker::BrokerOrder>>> list_recent_broker_orders(
    Store store, std::optional<TradingMode> mode, std::int64_t limit);

// The mode's working orders (not complete, cancelled or rejected) placed since today's IST day
// start (the store's clock), plus working orders of any age on good-till-cancelled exchanges;
// oldest placed first.
Task<StoreResult<std::vector<broker::BrokerOrder>>> list_working_orders(Store store,
                                                                        TradingMode mode);

Task<StoreResult<std::optional<broker::BrokerOrder>>> get_broker_order(Store store,
                                                                       TradingMode mode,
                                                                       std::string order_id);

// The strategy's broker orders placed since `since`, tied to their intents by intent id or, when
// that is NULL, by tag; newest placed first.
Task<StoreResult<std::vector<broker::BrokerOrder>>> load_strategy_broker_orders_since(
    Store store, TradingMode mode, std::string strategy_id, UtcTime since);

Task<StoreResult<std::optional<OrderIntent>>> get_order_intent(Store store, std::string id);

// Newest first, both modes; the limit is clamped to [1, 1000].
Task<StoreResult<std::vector<OrderIntent>>> list_recent_intents(Store store, std::int64_t limit);

// Open intents (created, sent or placed, whose broker order is missing or still working) created
// since `day_start`, plus older ones on good-till-cancelled exchanges; oldest first. No strategy
// id: every intent; the empty text: those without a strategy.
Task<StoreResult<std::vector<OpenIntentRow>>> open_intents(Store store, TradingMode mode,
                                                           std::optional<std::string> strategy_id,
                                                           UtcTime day_start);

// The intent the broker order names, else the newest intent created since `since` that carries
// the order's id.
Task<StoreResult<std::optional<OrderIntent>>> find_intent_for_broker_order(Store store,
                                                                           TradingMode mode,
                                                                           std::string order_id,
                                                                           UtcTime since);

// Whether the program's own exits sent the intent.
Task<StoreResult<bool>> is_exit_intent(Store store, std::string intent_id);

// Sets the status; a given broker order id replaces the stored one, an absent one keeps it; the
// error is stored redacted, an absent one clears it.
Task<StoreResult<void>> update_intent_status(Store store, std::string id, IntentStatus status,
                                             std::optional<std::string> broker_order_id,
                                             std::optional<std::string> error);

// Attaches the first broker order id only (later ones change nothing); a created or sent intent
// becomes placed.
Task<StoreResult<void>> attach_broker_order_id(Store store, std::string id,
                                               std::string broker_order_id);

}  // namespace zolt::store
