#include <fmt/format.h>

#include <chrono>
#include <zolt/core/ist.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/orders.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

constexpr std::int64_t kMostBrokerOrders = 5000;
constexpr std::int64_t kMostIntents = 1000;

// Orders on these exchanges stay at the exchange until cancelled, so no day window applies.
constexpr std::string_view kGtcExchanges = "'DELTA'";

constexpr std::string_view kRecentBrokerOrders =
    "SELECT * FROM broker_order WHERE (? IS NULL OR mode = ?) ORDER BY placed_at DESC LIMIT ?";

const std::string& working_orders_sql() {
  static const std::string sql = fmt::format(
      "SELECT * FROM broker_order WHERE mode = ? AND status NOT IN ('complete', 'cancelled', "
      "'rejected') "
      "AND (placed_at >= ? OR exchange IN ({})) "
      "ORDER BY placed_at",
      kGtcExchanges);
  return sql;
}

constexpr std::string_view kBrokerOrder =
    "SELECT * FROM broker_order WHERE mode = ? AND order_id = ?";
constexpr std::string_view kStrategyBrokerOrders =
    "SELECT o.* FROM broker_order o JOIN order_intent i ON i.id = COALESCE(o.intent_id, o.tag) "
    "WHERE o.mode = ? AND i.strategy_id = ? AND o.placed_at >= ? ORDER BY o.placed_at DESC";
constexpr std::string_view kIntent = "SELECT * FROM order_intent WHERE id = ?";
constexpr std::string_view kRecentIntents =
    "SELECT * FROM order_intent ORDER BY created_at DESC LIMIT ?";

// Open intents since the day start on any exchange, then older ones on good-till-cancelled
// exchanges; the halves never overlap.
const std::string& open_intents_sql() {
  constexpr std::string_view kBase =
      "SELECT i.*, o.status AS order_status, o.quantity AS order_quantity, "
      "o.filled_quantity AS order_filled, o.price AS order_price "
      "FROM order_intent i "
      "LEFT JOIN broker_order o ON o.mode = i.mode AND o.order_id = i.broker_order_id";
  constexpr std::string_view kFilter =
      "i.mode = ? AND (? IS NULL OR COALESCE(i.strategy_id, '') = ?) "
      "AND i.status IN ('created', 'sent', 'placed') "
      "AND (o.status IS NULL OR o.status NOT IN ('complete', 'cancelled', 'rejected'))";
  static const std::string sql = fmt::format(
      "{0} WHERE i.created_at >= ? AND {1}\nUNION ALL\n{0} WHERE i.exchange = {2} AND "
      "i.created_at < ? AND {1}\nORDER BY created_at",
      kBase, kFilter, kGtcExchanges);
  return sql;
}

constexpr std::string_view kIntentIdOfOrder =
    "SELECT intent_id FROM broker_order WHERE mode = ? AND order_id = ?";
constexpr std::string_view kNewestIntentWithOrder =
    "SELECT * FROM order_intent WHERE created_at >= ? AND mode = ? AND broker_order_id = ? "
    "ORDER BY created_at DESC LIMIT 1";
constexpr std::string_view kIsExitIntent = "SELECT intent_id FROM exit_intent WHERE intent_id = ?";
constexpr std::string_view kUpdateStatus =
    "UPDATE order_intent SET status = ?, broker_order_id = COALESCE(?, broker_order_id), "
    "error = ?, updated_at = ? "
    "WHERE id = ?";
constexpr std::string_view kAttachBrokerOrderId =
    "UPDATE order_intent SET broker_order_id = ?, "
    "status = CASE WHEN status IN ('created', 'sent') THEN 'placed' ELSE status END, "
    "updated_at = ? "
    "WHERE id = ? AND broker_order_id IS NULL";

StoreResult<std::optional<OrderIntent>> intent_for_order(sql::Connection& connection,
                                                         std::string_view mode,
                                                         const std::string& order_id,
                                                         std::int64_t since) {
  using Found = StoreResult<std::optional<OrderIntent>>;
  // A broker order row with a NULL intent id reads as no id.
  auto named =
      rows::fetch_value<std::optional<std::string>>(connection, kIntentIdOfOrder, mode, order_id);
  if (!named) return Found(std::unexpect, std::move(named.error()));
  if (*named && **named) {
    auto intent = rows::decode_first(connection, kIntent, order_intent_from_row, ***named);
    if (!intent || *intent) return intent;
  }
  return rows::decode_first(connection, kNewestIntentWithOrder, order_intent_from_row, since, mode,
                            order_id);
}

}  // namespace

UtcTime ist_day_start(UtcTime now) { return ist_midnight(ist_date(now)); }

Task<StoreResult<std::vector<broker::BrokerOrder>>> list_recent_broker_orders(
    Store store, std::optional<TradingMode> mode, std::int64_t limit) {
  auto query = [mode = rows::mode_text(mode),
                limit = rows::clamp_limit(limit, kMostBrokerOrders)](sql::Connection& connection) {
    return rows::decode_all(connection, kRecentBrokerOrders, broker_order_from_row, mode, mode,
                            limit);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<broker::BrokerOrder>>> list_working_orders(Store store,
                                                                        TradingMode mode) {
  auto query = [mode, day_start = utc_ms(ist_day_start(store.pool().clock().now()))](
                   sql::Connection& connection) {
    return rows::decode_all(connection, working_orders_sql(), broker_order_from_row,
                            trading_mode_text(mode), day_start);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::optional<broker::BrokerOrder>>> get_broker_order(Store store,
                                                                       TradingMode mode,
                                                                       std::string order_id) {
  auto query = [mode, order_id = std::move(order_id)](sql::Connection& connection) {
    return rows::decode_first(connection, kBrokerOrder, broker_order_from_row,
                              trading_mode_text(mode), order_id);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<broker::BrokerOrder>>> load_strategy_broker_orders_since(
    Store store, TradingMode mode, std::string strategy_id, UtcTime since) {
  auto query = [mode, strategy_id = std::move(strategy_id),
                since = utc_ms(since)](sql::Connection& connection) {
    return rows::decode_all(connection, kStrategyBrokerOrders, broker_order_from_row,
                            trading_mode_text(mode), strategy_id, since);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::optional<OrderIntent>>> get_order_intent(Store store, std::string id) {
  auto query = [id = std::move(id)](sql::Connection& connection) {
    return rows::decode_first(connection, kIntent, order_intent_from_row, id);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<OrderIntent>>> list_recent_intents(Store store, std::int64_t limit) {
  auto query = [limit = rows::clamp_limit(limit, kMostIntents)](sql::Connection& connection) {
    return rows::decode_all(connection, kRecentIntents, order_intent_from_row, limit);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<OpenIntentRow>>> open_intents(Store store, TradingMode mode,
                                                           std::optional<std::string> strategy_id,
                                                           UtcTime day_start) {
  auto query = [mode = trading_mode_text(mode), strategy_id = std::move(strategy_id),
                day_start = utc_ms(day_start)](sql::Connection& connection) {
    return rows::decode_all(connection, open_intents_sql(), open_intent_from_row, day_start, mode,
                            strategy_id, strategy_id, day_start, mode, strategy_id, strategy_id);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::optional<OrderIntent>>> find_intent_for_broker_order(Store store,
                                                                           TradingMode mode,
                                                                           std::string order_id,
                                                                           UtcTime since) {
  auto query = [mode, order_id = std::move(order_id),
                since = utc_ms(since)](sql::Connection& connection) {
    return intent_for_order(connection, trading_mode_text(mode), order_id, since);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<bool>> is_exit_intent(Store store, std::string intent_id) {
  auto query = [intent_id =
                    std::move(intent_id)](sql::Connection& connection) -> StoreResult<bool> {
    auto found = rows::fetch_value<std::string>(connection, kIsExitIntent, intent_id);
    if (!found) return StoreResult<bool>(std::unexpect, std::move(found.error()));
    return found->has_value();
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<void>> update_intent_status(Store store, std::string id, IntentStatus status,
                                             std::optional<std::string> broker_order_id,
                                             std::optional<std::string> error) {
  if (error) error = log::redact_text(std::move(*error));
  auto update = [id = std::move(id), status, broker_order_id = std::move(broker_order_id),
                 error = std::move(error),
                 now = store.pool().clock().now_ms()](sql::Connection& connection) {
    return rows::execute(connection, kUpdateStatus, intent_status_str(status), broker_order_id,
                         error, now, id);
  };
  co_return co_await store.pool().run(std::move(update));
}

Task<StoreResult<void>> attach_broker_order_id(Store store, std::string id,
                                               std::string broker_order_id) {
  auto update = [id = std::move(id), broker_order_id = std::move(broker_order_id),
                 now = store.pool().clock().now_ms()](sql::Connection& connection) {
    return rows::execute(connection, kAttachBrokerOrderId, broker_order_id, now, id);
  };
  co_return co_await store.pool().run(std::move(update));
}

}  // namespace zolt::store
