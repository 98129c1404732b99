#pragma once
// Finds a call's command by its exact name and runs the command's row: on the calling thread to
// completion, or as a task on the runtime whose reply comes later. Knows nothing of windows: the
// shell hands it a call and carries the reply back to the window's thread.
#include <boost/asio/any_io_executor.hpp>
#include <memory>
#include <span>
#include <string_view>
#include <vector>
#include <zolt/app/ipc_call.hpp>
#include <zolt/app/ipc_command.hpp>
#include <zolt/app/ipc_state_registry.hpp>

namespace zolt::app {

inline constexpr std::string_view kCommandsTarget = "zolt_app_lib::commands";

class CommandDispatcher {
 public:
  // `table` must outlive the dispatcher; task commands run on `runtime`.
  CommandDispatcher(std::span<const CommandEntry> table, boost::asio::any_io_executor runtime,
                    std::shared_ptr<const StateRegistry> states);

  // True when the name is a command: the call has been taken over (moved from) and is answered
  // by its row, at once or later. False: the call is untouched and no reply was sent.
  bool dispatch_command(IpcCall& call) const;

  // The row of exactly this name, or nullptr. Allocates nothing.
  const CommandEntry* find(std::string_view name) const;

 private:
  std::vector<const CommandEntry*> by_name_;
  boost::asio::any_io_executor runtime_;
  std::shared_ptr<const StateRegistry> states_;
};

}  // namespace zolt::app
