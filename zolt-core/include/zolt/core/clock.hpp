#pragma once
// Wall and steady time behind one interface, so that time-dependent logic (timeouts, schedules,
// day rolls) runs on a FakeClock in tests. Every timer of the program goes through a Clock.
#include <chrono>
#include <cstdint>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>

namespace zolt {

using SteadyTime = std::chrono::steady_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual UtcTime now() const = 0;            // wall clock, UTC
  virtual SteadyTime steady_now() const = 0;  // monotonic, for durations and deadlines
  // Completes once steady_now() >= deadline, resuming on the awaiting coroutine's executor.
  // Cancellable through the awaiting coroutine's cancellation slot (it then throws
  // boost::system::system_error with operation_aborted).
  virtual Task<void> sleep_until(SteadyTime deadline) = 0;
  Task<void> sleep_for(Milliseconds duration);

  std::int64_t now_ms() const { return utc_ms(now()); }
};

// The process-wide real clock (system_clock and steady_clock, timers on Asio's steady_timer).
Clock& system_clock();

}  // namespace zolt
