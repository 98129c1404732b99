#pragma once
// Closing the books of earlier trading days in the store: the per-day performance settings of
// each strategy, the clean-up of earlier positions and the expiry of earlier day orders.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/position_rows.hpp>
#include <zolt/store/store.hpp>

namespace zolt::engine {

// The realised P&L of one strategy in one mode on one earlier IST day.
struct DayPerformance {
  IstDate day;
  TradingMode mode = TradingMode::Paper;
  std::string strategy_id;
  Decimal realised;

  friend bool operator==(const DayPerformance&, const DayPerformance&) = default;
};

// The positions of strategies last updated before the cutoff, open or flat, summed per IST day
// of their last update, mode and strategy; ordered by those three.
std::vector<DayPerformance> earlier_day_performance(const std::vector<store::Position>& positions,
                                                    UtcTime cutoff);

// "perf:{YYYY-MM-DD}:{mode}:{strategy id}"
std::string perf_setting_key(const DayPerformance& performance);
// {"realised": the sum as decimal text, "trades": the day's trade count}, in this order.
nlohmann::ordered_json perf_setting_value(const DayPerformance& performance, std::int64_t trades);

// Writes one perf setting per earlier day, mode and strategy, with that day's trade count; stops
// at the first failure (the settings written before it stay).
Task<store::StoreResult<void>> record_earlier_day_performance(store::Store store, UtcTime cutoff);

// In one transaction: deletes the flat positions last updated before the cutoff and starts every
// other such position's realised P&L again from 0, stamping it with the cutoff so that a second
// roll of the same date leaves it alone.
Task<store::StoreResult<void>> reset_earlier_positions(store::Store store, UtcTime cutoff);

// Marks every working broker order (both modes) placed before the cutoff as cancelled, expired,
// except on exchanges whose orders stay working across days. Gives the number of rows changed.
Task<store::StoreResult<std::int64_t>> expire_earlier_day_orders(store::Store store, UtcTime now,
                                                                 UtcTime cutoff);

}  // namespace zolt::engine
