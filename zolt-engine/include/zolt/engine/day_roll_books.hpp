#pragma once
// The performance of earlier trading days that the day roll keeps before it closes their books:
// one setting per day, mode and strategy.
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

}  // namespace zolt::engine
