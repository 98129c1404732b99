#pragma once
// Reads and writes of the position book; each one statement on the pool.
#include <optional>
#include <string>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/position_rows.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// The position of (mode, strategy, key, product), or nothing.
Task<StoreResult<std::optional<Position>>> get_position(Store store, TradingMode mode,
                                                        std::string strategy_id, InstrumentKey key,
                                                        Product product);

// Inserts the row or overwrites every column of an existing one except the key and the broker
// stop id (written only for a new row). A flat position stores no leg; a non-flat one without a
// leg keeps the stored leg.
Task<StoreResult<void>> upsert_position(Store store, Position position);

// Sets or (with none) clears the broker stop id; a key without a row is no error.
Task<StoreResult<void>> set_position_broker_stop(Store store, TradingMode mode,
                                                 std::string strategy_id, InstrumentKey key,
                                                 Product product,
                                                 std::optional<std::string> broker_stop_id);

// Every position of the mode (both modes without one), most recently updated first.
Task<StoreResult<std::vector<Position>>> load_positions(Store store,
                                                        std::optional<TradingMode> mode);

// load_positions without the flat rows, in the same order.
Task<StoreResult<std::vector<Position>>> load_open_positions(Store store,
                                                             std::optional<TradingMode> mode);

}  // namespace zolt::store
