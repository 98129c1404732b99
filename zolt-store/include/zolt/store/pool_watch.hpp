#pragma once
// Notices in the log when every database connection stays taken, and when that ends.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/sql/pool.hpp>

namespace zolt::store {

inline constexpr std::string_view kPoolWatchTarget = "zolt_app_lib::logging";
inline constexpr std::string_view kPoolExhausted =
    "every database connection has been in use for 30 s; screens will wait";
inline constexpr std::string_view kPoolFreeAgain = "database connections free again";
inline constexpr std::uint32_t kPoolWatchLimit = 8;  // the store's pool size
inline constexpr Milliseconds kPoolWatchPeriod = std::chrono::seconds(10);
inline constexpr Milliseconds kPoolWatchThreshold = std::chrono::seconds(30);

// The watch's memory between checks: quiet, busy (every connection in use since the first
// exhausted check) or warned.
class PoolWatch {
 public:
  // One check: a busy spell lasting 30 s gets one warning with the open count; the first check
  // that finds a connection free after a warning logs how many whole seconds the spell lasted.
  void check(sql::PoolCounters counters, SteadyTime now);

 private:
  std::optional<SteadyTime> busy_since_;
  bool warned_ = false;
};

// Checks every 10 s, counting from the end of the previous check, and never returns.
// `read_pool` gives the counters of the application's pool, or nothing while there is none
// (that check is skipped).
Task<void> pool_watch_task(std::function<std::optional<sql::PoolCounters>()> read_pool,
                           Clock& clock);

}  // namespace zolt::store
