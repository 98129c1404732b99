#pragma once
// Executions as stored in `fill`, and the reads of them.
#include <cstdint>
#include <string>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/statement.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// One execution of a broker order.
struct Fill {
  std::string order_id;
  TradingMode mode = TradingMode::Paper;
  InstrumentKey key;
  Side side = Side::Buy;
  std::uint32_t quantity = 0;
  Decimal price;
  UtcTime at;

  friend bool operator==(const Fill&, const Fill&) = default;
};

// A fill as the daily risk check needs it: with the strategy and product of its order.
struct RiskFill {
  std::string strategy_id;  // empty when no strategy sent the order
  InstrumentKey key;
  Product product = Product::Mis;
  Side side = Side::Buy;
  std::uint32_t quantity = 0;
  Decimal price;

  friend bool operator==(const RiskFill&, const RiskFill&) = default;
};

// A whole `fill` row; its id is not part of the record.
StoreResult<Fill> fill_from_row(const sql::Row& row);

// The mode's fills from `since` on, oldest first (fills of one instant in insertion order).
Task<StoreResult<std::vector<Fill>>> load_fills_since(Store store, TradingMode mode, UtcTime since);

// The mode's fills from `since` on whose broker order is stored in the same mode, with the
// strategy of the order's intent (by intent id, or by tag when that is NULL); oldest first.
Task<StoreResult<std::vector<RiskFill>>> load_risk_fills(Store store, TradingMode mode,
                                                         UtcTime since);

}  // namespace zolt::store
