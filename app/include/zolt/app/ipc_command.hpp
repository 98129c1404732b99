#pragma once
// One row of the command table and what a command's body sees of its call.
//
//   as_task("audit_recent", 1, {arg::integer("limit")}, audit_recent)
//
//   Task<IpcReply> audit_recent(CommandCall call) {
//     auto limit = call.arg<std::uint32_t>("limit");
//     if (!limit) co_return std::unexpected(limit.error());
//     auto state = call.state<AppState>("state");
//     if (!state) co_return std::unexpected(state.error());
//     ...
//   }
//
// The dispatcher reads every declared argument (presence and JSON kind) before the body runs;
// the body then reads them as the types it needs, and asks for state objects and the window.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <zolt/core/type_traits.hpp>
#include <zolt/app/ipc_call.hpp>
#include <zolt/app/ipc_state_registry.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/task.hpp>

namespace zolt::app {

// "invalid args `{key}` for command `{command}`: {reason}"
std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason);
// "command {command} missing required key {key}"
std::string missing_required_key(std::string_view command, std::string_view key);
// The answer when a parameter asks for a state object that is not registered (while the
// database is locked, the application state): names the parameter and the command.
std::string state_not_managed(std::string_view param, std::string_view command);
// The answer of a command whose owner is not part of this build yet.
std::string not_in_this_build(std::string_view command);

class CommandCall {
 public:
  CommandCall(std::string command, nlohmann::json args, std::string window,
              std::shared_ptr<const StateRegistry> states)
      : command_(std::move(command)),
        args_(std::move(args)),
        window_(std::move(window)),
        states_(std::move(states)) {}

  const std::string& command() const { return command_; }
  // Label of the window that made the call.
  const std::string& window() const { return window_; }

  // The argument under `key` read as T. Missing: none for an optional T, otherwise the
  // "missing required key" answer; a value T cannot read: the reader's sentence as the reason.
  template <class T>
  std::expected<T, std::string> arg(std::string_view key) const {
    const nlohmann::json* value = find_arg(key);
    if (value == nullptr) {
      if constexpr (kIsOptional<T>) {
        return T{};
      } else {
        return std::unexpected(invalid_args(key, command_, missing_required_key(command_, key)));
      }
    }
    auto read = json::decode_value<T>(*value);
    if (!read) return std::unexpected(invalid_args(key, command_, read.error().message));
    return std::move(*read);
  }

  // The registered state object of type T, asked for as the parameter `param`.
  template <class T>
  std::expected<std::shared_ptr<T>, std::string> state(std::string_view param) const {
    if (auto found = states_->find<T>()) return found;
    return std::unexpected(state_not_managed(param, command_));
  }

 private:
  const nlohmann::json* find_arg(std::string_view key) const;

  std::string command_;
  nlohmann::json args_;
  std::string window_;
  std::shared_ptr<const StateRegistry> states_;
};

enum class RunOn : std::uint8_t {
  Thread,  // to completion inside the dispatch, on the thread that delivers calls
  Task,    // as a task on the runtime; the dispatch returns before it runs
};

// The kinds of argument the front end sends; each names the JSON it must be.
enum class ArgType : std::uint8_t {
  Text,     // string
  Id,       // string or integer, as the command that listed it gave it
  Int,      // whole number
  Number,   // any number
  Decimal,  // decimal text (or a number)
  Bool,
  Date,    // text YYYY-MM-DD
  List,    // array
  Object,  // object whose fields the owner defines
  Json,    // any value
};

struct ArgSpec {
  std::string_view key;  // lowerCamelCase
  ArgType type = ArgType::Text;
  bool nullable = false;  // null or absent may be sent

  constexpr ArgSpec or_null() const { return {key, type, true}; }
};

// Reads every declared argument as its kind; the first that cannot be had gives the answer.
std::expected<void, std::string> read_declared_args(const CommandCall& call,
                                                    std::span<const ArgSpec> args);

using ThreadBody = IpcReply (*)(const CommandCall&);
using TaskBody = Task<IpcReply> (*)(CommandCall);

// Bodies of the commands whose owners are not built yet.
IpcReply not_built_on_thread(const CommandCall& call);
Task<IpcReply> not_built_as_task(CommandCall call);

inline constexpr std::size_t kMaxCommandArgs = 7;

struct CommandEntry {
  std::string_view name;
  int owner = 0;  // subsystem whose body this is
  RunOn run = RunOn::Task;
  std::array<ArgSpec, kMaxCommandArgs> arg_slots{};
  std::size_t arg_count = 0;
  ThreadBody thread_body = nullptr;  // set when run is Thread
  TaskBody task_body = nullptr;      // set when run is Task

  constexpr std::span<const ArgSpec> args() const { return {arg_slots.data(), arg_count}; }
};

namespace detail {
constexpr CommandEntry command_entry(std::string_view name, int owner, RunOn run,
                                     std::initializer_list<ArgSpec> args) {
  if (args.size() > kMaxCommandArgs) throw std::length_error("too many command arguments");
  CommandEntry entry{name, owner, run};
  for (const ArgSpec& arg : args) entry.arg_slots[entry.arg_count++] = arg;
  return entry;
}
}  // namespace detail

constexpr CommandEntry on_thread(std::string_view name, int owner,
                                 std::initializer_list<ArgSpec> args,
                                 ThreadBody body = not_built_on_thread) {
  CommandEntry entry = detail::command_entry(name, owner, RunOn::Thread, args);
  entry.thread_body = body;
  return entry;
}

constexpr CommandEntry as_task(std::string_view name, int owner,
                               std::initializer_list<ArgSpec> args,
                               TaskBody body = not_built_as_task) {
  CommandEntry entry = detail::command_entry(name, owner, RunOn::Task, args);
  entry.task_body = body;
  return entry;
}

// Arguments of a row, one per kind: {arg::text("code").or_null()}.
namespace arg {
constexpr ArgSpec text(std::string_view key) { return {key, ArgType::Text}; }
constexpr ArgSpec id(std::string_view key) { return {key, ArgType::Id}; }
constexpr ArgSpec integer(std::string_view key) { return {key, ArgType::Int}; }
constexpr ArgSpec number(std::string_view key) { return {key, ArgType::Number}; }
constexpr ArgSpec decimal(std::string_view key) { return {key, ArgType::Decimal}; }
constexpr ArgSpec boolean(std::string_view key) { return {key, ArgType::Bool}; }
constexpr ArgSpec date(std::string_view key) { return {key, ArgType::Date}; }
constexpr ArgSpec list(std::string_view key) { return {key, ArgType::List}; }
constexpr ArgSpec object(std::string_view key) { return {key, ArgType::Object}; }
constexpr ArgSpec any_json(std::string_view key) { return {key, ArgType::Json}; }
}  // namespace arg

}  // namespace zolt::app
