#pragma once
// One call of a front-end command as the window toolkit hands it over, and its reply.
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zolt::app {

// A command's answer: its JSON result (null for a command without one), or the sentence the
// front end shows, which reaches it as a JSON string.
using IpcReply = std::expected<nlohmann::ordered_json, std::string>;

// Takes exactly one reply, from whichever thread produced it; the shell carries it over to the
// thread that owns the window.
using ReplySink = std::function<void(IpcReply)>;

struct IpcCall {
  std::string command;  // snake_case, compared byte for byte
  nlohmann::json args;  // an object keyed by the parameters' lowerCamelCase names
  std::string window;   // label of the window that made the call
  ReplySink reply;
};

inline constexpr std::string_view kAppLocked = "Dovra is locked: enter your app password.";

// The shell's answer to a name that is no command, with the name exactly as sent.
inline std::string command_not_found(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

}  // namespace zolt::app
