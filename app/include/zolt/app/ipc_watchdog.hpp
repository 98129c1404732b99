#pragma once
// Looks at the calls in flight twice a second and reports those still running after 2 s and
// after 10 s, so that a command holding the main thread is reported while it holds it.
#include <memory>
#include <zolt/app/ipc_in_flight.hpp>
#include <zolt/app/ipc_timing.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>

namespace zolt::app {

inline constexpr Milliseconds kWatchdogPeriod{500};

// Never ends on its own. `clock` must outlive it.
Task<void> ipc_watchdog_loop(std::shared_ptr<InFlightCalls> calls, Clock& clock, TimingLog log);

// The loop on a thread "ipc-watch" of its own, stopped and joined when the handle goes.
class IpcWatchdog {
 public:
  IpcWatchdog();  // none running
  // When the thread cannot be created no watchdog runs, silently: calls go on without it.
  // `clock` must outlive the handle.
  static IpcWatchdog start(std::shared_ptr<InFlightCalls> calls, Clock& clock, TimingLog log);

  IpcWatchdog(IpcWatchdog&&) noexcept;
  IpcWatchdog& operator=(IpcWatchdog&&) noexcept;  // stops the one it held
  ~IpcWatchdog();

  bool running() const { return running_ != nullptr; }

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace zolt::app
