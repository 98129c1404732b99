#include <algorithm>
#include <utility>
#include <zolt/engine/engine_start_restore.hpp>
#include <zolt/store/sql/connection.hpp>

namespace zolt::engine {
namespace {

// "SELECT intent_id FROM exit_intent WHERE intent_id IN (?, ?, ...)" with `count` placeholders.
std::string exit_intent_query(std::size_t count) {
  std::string sql = "SELECT intent_id FROM exit_intent WHERE intent_id IN (";
  for (std::size_t i = 0; i < count; ++i) sql += i == 0 ? "?" : ", ?";
  return sql + ")";
}

store::StoreResult<std::set<std::string>> read_exit_ids(store::sql::Connection& connection,
                                                        const std::vector<std::string>& ids) {
  using Result = store::StoreResult<std::set<std::string>>;
  auto statement = connection.prepare(exit_intent_query(ids.size()));
  if (!statement) return Result(std::unexpect, store::StoreError(std::move(statement.error())));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    auto bound = statement->bind(static_cast<int>(i + 1), ids[i]);
    if (!bound) return Result(std::unexpect, store::StoreError(std::move(bound.error())));
  }
  std::set<std::string> found;
  for (;;) {
    auto more = statement->step();
    if (!more) return Result(std::unexpect, store::StoreError(std::move(more.error())));
    if (!*more) return found;
    found.insert(statement->row().get<std::string>(0));
  }
}

bool is_stop_in_doubt(const store::OrderIntent& intent) {
  const OrderType type = intent.request.order_type;
  return intent.purpose == store::IntentPurpose::StopLoss &&
         (type == OrderType::Sl || type == OrderType::SlM) &&
         intent.status == store::IntentStatus::Sent && !intent.broker_order_id;
}

}  // namespace

PositionKey intent_position_key(const store::OrderIntent& intent) {
  const broker::OrderRequest& request = intent.request;
  return {intent.mode, intent.strategy_id.value_or(""), request.key.exchange,
          request.key.tradingsymbol, request.product};
}

Task<store::StoreResult<std::set<std::string>>> exit_intent_ids(store::Store store,
                                                                std::vector<std::string> ids) {
  auto read = [ids = std::move(ids)](store::sql::Connection& connection) {
    return read_exit_ids(connection, ids);
  };
  auto job = store.pool().run(std::move(read));
  co_return co_await std::move(job);
}

void track_working_exits(Trader& trader, const std::vector<store::OpenIntentRow>& intents,
                         const std::set<std::string>& exit_ids) {
  const UtcTime now = trader.clock.now();
  const SteadyTime steady_now = trader.clock.steady_now();
  for (const store::OpenIntentRow& row : intents) {
    const store::OrderIntent& intent = row.intent;
    if (!exit_ids.contains(intent.id)) continue;
    std::vector<TrackedOrder>& tracked = trader.tracked_orders[intent_position_key(intent)];
    const bool known = std::ranges::any_of(
        tracked, [&](const TrackedOrder& order) { return order.order_id == intent.id; });
    if (known) continue;
    tracked.push_back(TrackedOrder{intent.id, steady_now - (now - intent.updated_at),
                                   intent.request.quantity,
                                   intent.status != store::IntentStatus::Placed});
  }
}

void register_stops_in_doubt(Trader& trader, const std::vector<store::OpenIntentRow>& intents) {
  for (const store::OpenIntentRow& row : intents) {
    if (!is_stop_in_doubt(row.intent)) continue;
    const PositionKey key = intent_position_key(row.intent);
    trader.stops_in_doubt.insert(key);
    trader.stop_lookups.insert_or_assign(key, StopLookup{row.intent.id, std::nullopt});
  }
}

}  // namespace zolt::engine
