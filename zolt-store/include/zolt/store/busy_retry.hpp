#pragma once
// Retrying an operation while another process holds the database.
#include <chrono>
#include <functional>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/log_targets.hpp>

namespace zolt::store {

inline constexpr std::string_view kDatabaseBusy = "database busy; waiting for it to be released";
inline constexpr Milliseconds kBusyRetryPause{500};

// Runs attempt() until it succeeds or fails with an error that is not busy. A busy failure that
// arrives less than `max_wait` after the first attempt began is logged at warn level and followed,
// 500 ms later, by a fresh attempt; a later one is returned. One attempt may itself take long, so
// the last may end well after `max_wait`.
template <class T>
Task<StoreResult<T>> retry_while_busy(std::function<Task<StoreResult<T>>()> attempt,
                                      Milliseconds max_wait, Clock& clock) {
  const auto started = clock.steady_now();
  for (;;) {
    auto result = co_await attempt();
    if (result || !is_database_busy_error(result.error()) ||
        clock.steady_now() - started >= max_wait) {
      co_return result;
    }
    log::warn(kStoreTarget, kDatabaseBusy, log::kv("error", result.error().text()));
    co_await clock.sleep_for(kBusyRetryPause);
  }
}

}  // namespace zolt::store
