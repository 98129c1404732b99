#pragma once
// The one-time start-up routine the shell runs on its main thread once the context's windows
// exist: folders, logging, crash hook, credential-store probe, the database, and the state
// objects commands reach.
#include <boost/asio/any_io_executor.hpp>
#include <chrono>
#include <expected>
#include <string>
#include <zolt/app/ipc_state_registry.hpp>
#include <zolt/app/shell.hpp>

namespace zolt::app {

// What the process entry hands to setup: the first steady-clock reading of the process and
// whether the program was started by the login registration.
struct SetupCapture {
  std::chrono::steady_clock::time_point started;
  bool autostart = false;
};

// Blocks the main thread on `runtime` wherever a step awaits. An error stops the program with
// its text.
std::expected<void, std::string> app_setup(Shell& shell, StateRegistry& states,
                                           boost::asio::any_io_executor runtime,
                                           SetupCapture capture);

}  // namespace zolt::app
