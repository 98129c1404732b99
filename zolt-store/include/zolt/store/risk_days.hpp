#pragma once
// Per-day risk counters and kill-switch state of one scope ("global", or a strategy id) and mode.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// The Db error of a count whose row vanished between its two statements.
inline constexpr std::string_view kCountRowMissing = "the counted risk day row was not found";

using TradingDate = std::chrono::year_month_day;  // the IST trading date

// When and why a scope's kill switch tripped.
struct DayKill {
  UtcTime killed_at;
  std::string kill_reason;  // empty should the row hold none

  friend bool operator==(const DayKill&, const DayKill&) = default;
};

// One tripped scope of a day.
struct DayKillScope {
  std::string scope;
  TradingMode mode = TradingMode::Paper;
  bool by_user = false;  // the user tripped it rather than the program's own limits

  friend bool operator==(const DayKillScope&, const DayKillScope&) = default;
};

// Creates the key's row (counters 0, no kill) unless it exists; an existing row is untouched.
Task<StoreResult<void>> ensure_risk_day(Store store, TradingDate date, std::string scope,
                                        TradingMode mode);

// Creates the key's row when missing and records the kill on it, in one transaction. A second
// kill of the day keeps the first time and reason; a kill by the user marks the row as the
// user's for good.
Task<StoreResult<void>> record_day_kill(Store store, TradingDate date, std::string scope,
                                        TradingMode mode, std::string reason, bool by_user,
                                        UtcTime now);

// Adds one to the day's trades or stop-loss exits and gives the new count, which includes this
// caller's increment whatever other callers do at the same time.
Task<StoreResult<std::int64_t>> count_day_trade(Store store, TradingDate date, std::string scope,
                                                TradingMode mode);
Task<StoreResult<std::int64_t>> count_day_stop(Store store, TradingDate date, std::string scope,
                                               TradingMode mode);

// The day's counts, 0 without a row (no row is made).
Task<StoreResult<std::int64_t>> get_risk_day_trades(Store store, TradingDate date,
                                                    std::string scope, TradingMode mode);
Task<StoreResult<std::int64_t>> get_risk_day_stops(Store store, TradingDate date, std::string scope,
                                                   TradingMode mode);

// The scope's kill, or nothing while it is not tripped.
Task<StoreResult<std::optional<DayKill>>> get_day_kill(Store store, TradingDate date,
                                                       std::string scope, TradingMode mode);

// Every tripped scope of the date, both modes, in the order the rows come.
Task<StoreResult<std::vector<DayKillScope>>> load_day_kills(Store store, TradingDate date);

}  // namespace zolt::store
