#pragma once
// The front end's reports about itself: its first render (`ui_ready`), which records the
// cold-start time once and reveals the main window, and the errors it caught (`ui_error`), which
// only go to the log. Without a first render the reveal time-out shows the window anyway.
#include <boost/asio/any_io_executor.hpp>
#include <chrono>
#include <memory>
#include <zolt/app/app_services.hpp>
#include <zolt/app/app_state.hpp>
#include <zolt/app/ipc_command.hpp>

namespace zolt::app {

inline constexpr std::chrono::seconds kRevealTimeout{4};
// The part of a front-end stack trace that is logged, in characters.
inline constexpr std::size_t kLoggedStackChars = 4000;

// Whole milliseconds from `started` to `now`; 0 when `now` is earlier.
std::uint64_t elapsed_ms(SteadyTime started, SteadyTime now);

// {"coldStartMs": ...}
IpcReply ui_ready(const CommandCall& call);
IpcReply ui_error(const CommandCall& call);

// After 4 s on the services' clock shows the main window, unless a `ui_ready` has completed.
void start_reveal_timeout(boost::asio::any_io_executor runtime, std::shared_ptr<AppState> state,
                          std::shared_ptr<AppServices> app);

}  // namespace zolt::app
