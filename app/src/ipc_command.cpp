#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <vector>
#include <zolt/app/ipc_command.hpp>
#include <zolt/core/json_decimal.hpp>

namespace zolt::app {
namespace {

// Accepts what an identifier may be; the body reads the form its owner keeps.
struct IdValue {};

json::JsonResult<IdValue> decode_json(json::Node value, std::type_identity<IdValue>) {
  switch (value.kind()) {
    case json::Kind::String:
    case json::Kind::Unsigned:
    case json::Kind::Signed:
      return IdValue{};
    default:
      return std::unexpected(value.invalid_type("a string or an integer"));
  }
}

template <class T>
std::optional<std::string> fault_of(const CommandCall& call, std::string_view key) {
  auto read = call.arg<T>(key);
  if (read) return std::nullopt;
  return std::move(read.error());
}

template <class T>
std::optional<std::string> fault_as(const CommandCall& call, const ArgSpec& spec) {
  return spec.nullable ? fault_of<std::optional<T>>(call, spec.key) : fault_of<T>(call, spec.key);
}

std::optional<std::string> fault_of_arg(const CommandCall& call, const ArgSpec& spec) {
  switch (spec.type) {
    case ArgType::Text:
    case ArgType::Date:
      return fault_as<std::string>(call, spec);
    case ArgType::Id:
      return fault_as<IdValue>(call, spec);
    case ArgType::Int:
      return fault_as<std::int64_t>(call, spec);
    case ArgType::Number:
      return fault_as<double>(call, spec);
    case ArgType::Decimal:
      return fault_as<Decimal>(call, spec);
    case ArgType::Bool:
      return fault_as<bool>(call, spec);
    case ArgType::List:
      return fault_as<std::vector<nlohmann::json>>(call, spec);
    case ArgType::Object:
      return fault_as<std::map<std::string, nlohmann::json>>(call, spec);
    case ArgType::Json:
      return fault_as<nlohmann::json>(call, spec);
  }
  return std::nullopt;
}

}  // namespace

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

std::string missing_required_key(std::string_view command, std::string_view key) {
  return fmt::format("command {} missing required key {}", command, key);
}

std::string state_not_managed(std::string_view param, std::string_view command) {
  return fmt::format("state not managed for parameter `{}` of command `{}`", param, command);
}

std::string not_in_this_build(std::string_view command) {
  return fmt::format("Command {} is not available in this build.", command);
}

const nlohmann::json* CommandCall::find_arg(std::string_view key) const {
  if (!args_.is_object()) return nullptr;
  const auto found = args_.find(key);
  return found == args_.end() ? nullptr : &*found;
}

std::expected<void, std::string> read_declared_args(const CommandCall& call,
                                                    std::span<const ArgSpec> args) {
  for (const ArgSpec& spec : args) {
    if (auto fault = fault_of_arg(call, spec)) return std::unexpected(std::move(*fault));
  }
  return {};
}

IpcReply not_built_on_thread(const CommandCall& call) {
  return std::unexpected(not_in_this_build(call.command()));
}

Task<IpcReply> not_built_as_task(CommandCall call) { co_return not_built_on_thread(call); }

}  // namespace zolt::app
