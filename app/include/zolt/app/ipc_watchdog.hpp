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

// Runs the loop on a detached thread "ipc-watch" of its own. When the thread cannot be created
// no watchdog runs, silently: calls go on without it.
void start_ipc_watchdog(std::shared_ptr<InFlightCalls> calls, Clock& clock, TimingLog log);

}  // namespace zolt::app
