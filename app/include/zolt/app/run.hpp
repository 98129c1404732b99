#pragma once
// The program's spine: the single-instance claim, the asynchronous runtime, the state objects,
// the IPC handler, the application context built on a thread of its own, and the shell's event
// loop on the main thread, which runs setup and then everything else until the exit.
#include <atomic>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <zolt/app/ipc_state_registry.hpp>
#include <zolt/app/shell.hpp>

namespace zolt::app {

// Whether one of the process's arguments (its own path first) is exactly "--autostart".
bool autostart_requested(std::span<const char* const> args);

// The close listener: a close request of the main window is cancelled and the window hidden
// while the application state is registered (a normal start); every other close proceeds.
// Answers whether the close is cancelled.
bool hide_main_on_close(Shell& shell, const StateRegistry& states, std::string_view label);

// Makes the desktop shell on the main thread; fails with the reason.
using ShellFactory = std::function<std::expected<std::unique_ptr<Shell>, std::string>()>;

// Registered for the whole run: a command that needs the program started afresh (a recovery key
// restored in a locked start) marks it and ends the event loop.
struct RestartRequest {
  std::atomic<bool> requested{false};
};

// How the program ended: its exit status, and whether the process entry should start it again.
struct RunExit {
  int code = 0;
  bool restart = false;
};

// Runs the program: status 0 after a handed-over second launch or an orderly exit. Failures to
// start end the process as their texts say.
RunExit run(std::chrono::steady_clock::time_point started, std::span<const char* const> args,
            const ShellFactory& make_shell);

}  // namespace zolt::app
