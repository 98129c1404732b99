#include <fmt/format.h>

#include <zolt/log/log.hpp>
#include <zolt/store/log_targets.hpp>
#include <zolt/store/strategy_rows.hpp>

#include "row_decoding.hpp"
#include "strategy_rows_sql.hpp"

namespace zolt::store {
namespace {

const std::string kSelectAll =
    fmt::format("SELECT {} FROM strategy ORDER BY name COLLATE NOCASE", kStrategyColumns);
const std::string kSelectById =
    fmt::format("SELECT {} FROM strategy WHERE id = ?", kStrategyColumns);
const std::string kSelectByWebhookId =
    fmt::format("SELECT {} FROM strategy WHERE webhook_id = ?", kStrategyColumns);
constexpr std::string_view kUpsert =
    "INSERT INTO strategy (id, name, enabled, mode, broker_account_id, webhook_id, config, "
    "created_at, updated_at)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT (id) DO UPDATE SET name = excluded.name, enabled = excluded.enabled,\n"
    "mode = excluded.mode, broker_account_id = excluded.broker_account_id,\n"
    "webhook_id = excluded.webhook_id, config = excluded.config, updated_at = excluded.updated_at";
constexpr std::string_view kSkipped = "a stored strategy could not be read; it is left out";

// Reads strategies selected by `sql` with one bound text.
Task<StoreResult<std::optional<strategy::Strategy>>> find_one(Store store, std::string_view sql,
                                                              std::string value) {
  auto find = [sql, value = std::move(value)](sql::Connection& connection) {
    return rows::decode_first(connection, sql, strategy_from_row, value);
  };
  co_return co_await store.pool().run(std::move(find));
}

StoreResult<StrategySet> read_all(sql::Connection& connection) {
  StrategySet set;
  auto statement = rows::prepared(connection, kSelectAll);
  if (!statement) return std::unexpected(std::move(statement.error()));
  for (;;) {
    auto more = statement->step();
    if (!more) return StoreResult<StrategySet>(std::unexpect, StoreError(std::move(more.error())));
    if (!*more) return set;
    auto strategy = strategy_from_row(statement->row());
    if (strategy) {
      set.strategies.push_back(std::move(*strategy));
    } else {
      set.skipped.push_back({statement->row().get<std::string>("id"), std::move(strategy.error())});
    }
  }
}

}  // namespace

StoreResult<strategy::Strategy> strategy_from_row(const sql::Row& row) {
  rows::RowReader r(row);
  auto config = strategy::read_strategy_config(r.text("config"));
  if (!config) {
    return StoreResult<strategy::Strategy>(std::unexpect, StoreError(std::move(config.error())));
  }
  strategy::Strategy strategy;
  strategy.config = std::move(*config);
  strategy.id = r.text("id");
  strategy.name = r.text("name");
  strategy.enabled = r.integer("enabled") != 0;
  strategy.mode = r.mode();
  strategy.broker_account_id = r.optional_text("broker_account_id");
  strategy.webhook_id = r.text("webhook_id");
  strategy.created_at = r.time("created_at");
  strategy.updated_at = r.time("updated_at");
  return r.finish(std::move(strategy));
}

namespace detail {

StoreResult<void> upsert_strategy_row(sql::Connection& connection,
                                      const strategy::Strategy& strategy) {
  return rows::execute(connection, kUpsert, strategy.id, strategy.name, strategy.enabled,
                       trading_mode_text(strategy.mode), strategy.broker_account_id,
                       strategy.webhook_id, strategy::write_strategy_config(strategy.config),
                       utc_ms(strategy.created_at), utc_ms(strategy.updated_at));
}

}  // namespace detail

Task<StoreResult<StrategySet>> load_strategies(Store store) {
  auto loaded = co_await store.pool().run(read_all);
  if (loaded) {
    for (const auto& skipped : loaded->skipped) {
      log::warn(kStoreTarget, kSkipped, log::kv("strategy", skipped.id),
                log::kv("error", skipped.error.text()));
    }
  }
  co_return loaded;
}

Task<StoreResult<std::optional<strategy::Strategy>>> get_strategy(Store store, std::string id) {
  return find_one(std::move(store), kSelectById, std::move(id));
}

Task<StoreResult<std::optional<strategy::Strategy>>> find_strategy_by_webhook_id(
    Store store, std::string webhook_id) {
  return find_one(std::move(store), kSelectByWebhookId, std::move(webhook_id));
}

Task<StoreResult<void>> upsert_strategy(Store store, strategy::Strategy strategy) {
  auto write = [strategy = std::move(strategy)](sql::Connection& connection) {
    return detail::upsert_strategy_row(connection, strategy);
  };
  co_return co_await store.pool().run(std::move(write));
}

}  // namespace zolt::store
