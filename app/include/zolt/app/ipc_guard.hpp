#pragma once
// Every call of the front end passes the guard before the dispatcher: while the app is locked
// only what the lock screen needs gets through; every call let through is kept in the in-flight
// table while it is dispatched, and logged when its dispatch took 2 s or more.
#include <functional>
#include <memory>
#include <mutex>
#include <zolt/app/ipc_call.hpp>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/app/ipc_in_flight.hpp>
#include <zolt/app/ipc_timing.hpp>
#include <zolt/app/ipc_watchdog.hpp>
#include <zolt/core/clock.hpp>

namespace zolt::app {

class IpcGuard {
 public:
  using LockQuery = std::function<bool()>;
  using WatchdogStart = std::function<IpcWatchdog(std::shared_ptr<InFlightCalls>)>;
  using Dispatcher = std::function<bool(IpcCall&)>;

  // The program's guard: the system clock, the log, and the watchdog thread "ipc-watch".
  explicit IpcGuard(LockQuery app_locked);
  // `clock` must outlive the guard. `start_watchdog` runs once, with the first call let through;
  // the watchdog it gives stops with the guard.
  IpcGuard(LockQuery app_locked, Clock& clock, TimingLog log, WatchdogStart start_watchdog);

  // Returns what the dispatcher returned, and true for a call refused while locked (answered
  // with kAppLocked, neither recorded nor timed). A call is timed until the dispatcher returns,
  // also when it throws: a task command only while its task is being started.
  bool guard_command(const Dispatcher& dispatcher, IpcCall& call);

  const InFlightCalls& in_flight() const { return *calls_; }

 private:
  LockQuery app_locked_;
  Clock& clock_;
  TimingLog log_;
  WatchdogStart start_watchdog_;
  std::once_flag watchdog_started_;
  std::shared_ptr<InFlightCalls> calls_;
  IpcWatchdog watchdog_;
};

// Whether the command works while the app is locked (the lock screen's own commands).
bool allowed_while_locked(std::string_view command);

// The shell's one IPC handler: the guard, the dispatcher, and "Command {} not found" for a name
// that is no command. Calls addressed to a component of the shell itself ("plugin:" names) are
// the shell's to answer and never come here, locked or not.
void handle_ipc_call(IpcGuard& guard, const CommandDispatcher& dispatcher, IpcCall call);

}  // namespace zolt::app
