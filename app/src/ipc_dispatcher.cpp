#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/log/log.hpp>

namespace zolt::app {
namespace {

// A body that throws has a fault; its caller still gets one answer instead of waiting for ever.
IpcReply internal_failure(std::string_view command, const std::exception_ptr& error) {
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  log::error(kCommandsTarget, "command failed on an internal error",
             log::kv("command", log::shown(command)), log::kv("error", what));
  return std::unexpected(fmt::format("Command {} failed on an internal error.", command));
}

IpcReply run_on_thread(const CommandEntry& entry, const CommandCall& call) {
  if (auto read = read_declared_args(call, entry.args()); !read) {
    return std::unexpected(std::move(read.error()));
  }
  try {
    return entry.thread_body(call);
  } catch (...) {
    return internal_failure(entry.name, std::current_exception());
  }
}

Task<void> run_as_task(CommandEntry entry, CommandCall call, ReplySink reply) {
  IpcReply outcome;
  if (auto read = read_declared_args(call, entry.args()); !read) {
    outcome = std::unexpected(std::move(read.error()));
  } else {
    try {
      auto body = entry.task_body(std::move(call));
      outcome = co_await std::move(body);
    } catch (...) {
      outcome = internal_failure(entry.name, std::current_exception());
    }
  }
  reply(std::move(outcome));
}

}  // namespace

CommandDispatcher::CommandDispatcher(std::span<const CommandEntry> table,
                                     boost::asio::any_io_executor runtime,
                                     std::shared_ptr<const StateRegistry> states)
    : runtime_(std::move(runtime)), states_(std::move(states)) {
  by_name_.reserve(table.size());
  for (const CommandEntry& entry : table) by_name_.push_back(&entry);
  std::ranges::sort(by_name_, {}, &CommandEntry::name);
}

const CommandEntry* CommandDispatcher::find(std::string_view name) const {
  const auto found = std::ranges::lower_bound(by_name_, name, {}, &CommandEntry::name);
  return found != by_name_.end() && (*found)->name == name ? *found : nullptr;
}

bool CommandDispatcher::dispatch_command(IpcCall& call) const {
  const CommandEntry* entry = find(call.command);
  if (entry == nullptr) return false;
  CommandCall command(std::move(call.command), std::move(call.args), std::move(call.window),
                      states_);
  ReplySink reply = std::move(call.reply);
  if (entry->run == RunOn::Thread) {
    reply(run_on_thread(*entry, command));
  } else {
    // Nothing keeps the task: its reply is the only way out.
    boost::asio::co_spawn(runtime_, run_as_task(*entry, std::move(command), std::move(reply)),
                          boost::asio::detached);
  }
  return true;
}

}  // namespace zolt::app
