#pragma once
// The orderly exit of a normally started program, on the shell's final exit event: the shutdown
// signal, the `app.stopped` audit row, the store closed, and the last log line. A start that
// stayed locked has no application state, and its exit does nothing here.
#include <boost/asio/any_io_executor.hpp>
#include <zolt/app/app_state.hpp>
#include <zolt/app/ipc_state_registry.hpp>
#include <zolt/core/task.hpp>

namespace zolt::app {

// Appends `app.stopped` (a failure is dropped without a trace) and closes the store.
Task<void> shutdown_work(std::shared_ptr<AppState> state);

// Main thread; blocks it on `runtime` until the exit work is done. Never refuses the exit.
void on_exit_event(const StateRegistry& states, boost::asio::any_io_executor runtime);

}  // namespace zolt::app
