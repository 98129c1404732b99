#pragma once
// The application state of a normal start: the one object through which commands and tasks
// reach the store, the calendar, the folders and the other process-wide facts. Registered once
// the database is open; absent for the whole run of a start whose database stays locked.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <zolt/core/clock.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/platform/paths.hpp>
#include <zolt/store/store.hpp>

namespace zolt::app {

// Filled once and never changed. The first filler runs while later ones wait for its value;
// reading a filled cell takes no lock.
class OnceCell {
 public:
  std::optional<std::uint64_t> get() const {
    if (!filled_.load(std::memory_order_acquire)) return std::nullopt;
    return value_;
  }

  // The stored value; `fill` runs only for the first caller.
  std::uint64_t get_or_fill(const std::function<std::uint64_t()>& fill) {
    std::call_once(once_, [&] {
      value_ = fill();
      filled_.store(true, std::memory_order_release);
    });
    return value_;
  }

 private:
  std::once_flag once_;
  std::atomic<bool> filled_{false};
  std::uint64_t value_ = 0;
};

// A value behind its own mutex, taken only to copy it in or out.
template <class T>
class Guarded {
 public:
  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

// One update the update check found.
struct UpdateInfo {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
};

struct AppState {
  AppState(store::Store store, log::LogGuard log_guard, platform::AppPaths paths,
           SteadyTime started, bool autostart, std::shared_ptr<engine::MarketCalendar> calendar,
           Watch<bool> shutdown)
      : store(std::move(store)),
        log_guard(std::move(log_guard)),
        data_dir(std::move(paths.data_dir)),
        log_dir(std::move(paths.log_dir)),
        db_path(std::move(paths.database)),
        started(started),
        autostart(autostart),
        calendar(std::move(calendar)),
        shutdown(std::move(shutdown)) {}

  const store::Store store;
  const log::LogGuard log_guard;  // keeps the log writer running for the rest of the process
  const std::filesystem::path data_dir;
  const std::filesystem::path log_dir;
  const std::filesystem::path db_path;  // inside data_dir
  const SteadyTime started;             // the first reading of the process
  const bool autostart;                 // started by the login registration
  OnceCell cold_start_ms;               // filled by the first ui_ready
  const std::shared_ptr<engine::MarketCalendar> calendar;
  Watch<bool> shutdown;  // set to true once, at exit
  Guarded<std::optional<std::string>> last_update_error;
  Guarded<std::optional<UpdateInfo>> available_update;
  Guarded<std::optional<UtcTime>> last_update_check;
};

}  // namespace zolt::app
