#pragma once
// Calls as the shell would make them, and their replies in a form tests compare.
#include <boost/asio/io_context.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>
#include <zolt/app/ipc_call.hpp>
#include <zolt/app/ipc_timing.hpp>

namespace zolt::app::testing {

// Runs what is ready on `io`, also after an earlier run ran out of work.
inline void run_ready(boost::asio::io_context& io) {
  io.restart();
  io.poll();
}

// "error: <sentence>" or "ok: <compact JSON>".
inline std::string shown(const IpcReply& reply) {
  return reply ? "ok: " + reply->dump() : "error: " + reply.error();
}

// The replies in the order they arrived.
class Replies {
 public:
  ReplySink sink() {
    return [this](IpcReply reply) { got_.push_back(shown(reply)); };
  }
  IpcCall call(std::string command, nlohmann::json args = nlohmann::json::object(),
               std::string window = "main") {
    return IpcCall{std::move(command), std::move(args), std::move(window), sink()};
  }
  const std::vector<std::string>& got() const { return got_; }

 private:
  std::vector<std::string> got_;
};

// Timing notices as "<level> <message> command=<name> <unit>=<amount>".
class Notices {
 public:
  TimingLog sink() {
    return [this](const TimingNotice& n) {
      got_.push_back(std::string(n.level == log::Level::Warn ? "WARN " : "INFO ") +
                     std::string(n.message) + " command=" + std::string(n.command) + " " +
                     std::string(n.unit) + "=" + std::to_string(n.amount));
    };
  }
  const std::vector<std::string>& got() const { return got_; }

 private:
  std::vector<std::string> got_;
};

}  // namespace zolt::app::testing
