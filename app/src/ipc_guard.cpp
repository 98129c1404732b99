#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <zolt/app/ipc_guard.hpp>

namespace zolt::app {
namespace {

constexpr std::array<std::string_view, 8> kAllowedWhileLocked{
    "app_info",   "ui_ready",      "quit_app",       "get_theme",
    "unlock_app", "crash_reports", "get_ui_setting", "security_status"};

// Ends the timing of one call however its dispatch ends.
class CallTimer {
 public:
  CallTimer(InFlightCalls& calls, const Clock& clock, const TimingLog& log, std::uint64_t id)
      : calls_(calls), clock_(clock), log_(log), id_(id) {}
  CallTimer(const CallTimer&) = delete;
  CallTimer& operator=(const CallTimer&) = delete;
  ~CallTimer() {
    const auto call = calls_.finish(id_);
    if (!call) return;
    const auto notice =
        finished_notice(call->command, elapsed_between(call->started, clock_.steady_now()));
    if (notice) log_(*notice);
  }

 private:
  InFlightCalls& calls_;
  const Clock& clock_;
  const TimingLog& log_;
  std::uint64_t id_;
};

}  // namespace

IpcGuard::IpcGuard(LockQuery app_locked)
    : IpcGuard(std::move(app_locked), system_clock(), log_timing_notice,
               [](std::shared_ptr<InFlightCalls> calls) {
                 return IpcWatchdog::start(std::move(calls), system_clock(), log_timing_notice);
               }) {}

IpcGuard::IpcGuard(LockQuery app_locked, Clock& clock, TimingLog log, WatchdogStart start_watchdog)
    : app_locked_(std::move(app_locked)),
      clock_(clock),
      log_(std::move(log)),
      start_watchdog_(std::move(start_watchdog)),
      calls_(std::make_shared<InFlightCalls>()) {}

bool IpcGuard::guard_command(const Dispatcher& dispatcher, IpcCall& call) {
  if (app_locked_() && !allowed_while_locked(call.command)) {
    call.reply(std::unexpected(std::string(kAppLocked)));
    return true;
  }
  std::call_once(watchdog_started_, [this] { watchdog_ = start_watchdog_(calls_); });
  const std::uint64_t id = calls_->begin(call.command, clock_.steady_now());
  const CallTimer timer(*calls_, clock_, log_, id);
  return dispatcher(call);
}

bool allowed_while_locked(std::string_view command) {
  return std::ranges::find(kAllowedWhileLocked, command) != kAllowedWhileLocked.end();
}

void handle_ipc_call(IpcGuard& guard, const CommandDispatcher& dispatcher, IpcCall call) {
  const IpcGuard::Dispatcher dispatch = [&dispatcher](IpcCall& c) {
    return dispatcher.dispatch_command(c);
  };
  if (!guard.guard_command(dispatch, call)) {
    call.reply(std::unexpected(command_not_found(call.command)));
  }
}

}  // namespace zolt::app
