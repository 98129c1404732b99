#pragma once
// Strategy rows: one row of `strategy` per strategy, the identity and state in columns of their
// own and the rest of the document as the JSON text of its configuration in `config`.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/statement.hpp>
#include <zolt/store/store.hpp>
#include <zolt/strategy/strategy.hpp>

namespace zolt::store {

// What every strategy query selects, in this order.
inline constexpr std::string_view kStrategyColumns =
    "id, name, enabled, mode, broker_account_id, webhook_id, config, created_at, updated_at";

// One selected row as a strategy. `config` is read first, so a row wrong in several places
// reports its configuration: the Json error; a mode other than "paper" or "live" is Corrupt.
StoreResult<strategy::Strategy> strategy_from_row(const sql::Row& row);

// A row whose strategy could not be read, and why.
struct SkippedStrategy {
  std::string id;
  StoreError error;
};

// The strategies that read, by name (ASCII letters folded), and the rows that did not: one
// damaged row never hides the others.
struct StrategySet {
  std::vector<strategy::Strategy> strategies;
  std::vector<SkippedStrategy> skipped;
};

// Every strategy; each row that does not read is logged at warn level and reported in
// `skipped`. Only a failing query fails the load.
Task<StoreResult<StrategySet>> load_strategies(Store store);

// The strategy with this id (exact match), or nothing.
Task<StoreResult<std::optional<strategy::Strategy>>> get_strategy(Store store, std::string id);

// The strategy whose webhook address ends in this id, or nothing.
Task<StoreResult<std::optional<strategy::Strategy>>> find_strategy_by_webhook_id(
    Store store, std::string webhook_id);

// Inserts the strategy, or replaces every column of the stored one with the same id except
// `created_at`. Both times come from the record. A webhook id of another strategy or an unknown
// broker account fails as Db and changes nothing.
Task<StoreResult<void>> upsert_strategy(Store store, strategy::Strategy strategy);

}  // namespace zolt::store
