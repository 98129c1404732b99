#pragma once
// A loopback stand-in for the desktop shell's bridge, for tests that drive the real back end
// from a browser. It listens on 127.0.0.1 with a random port and a random token for the run,
// serves the embedded front end with the program's content security policy, and gives every
// page the two globals of the shell's bridge: commands travel as HTTP posts ("/invoke"),
// events as websocket messages ("/events"). Only the test switch starts one (test_bridge_shell).
#include <boost/asio/any_io_executor.hpp>
#include <expected>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <zolt/app/content_security_policy.hpp>
#include <zolt/app/embedded_assets.hpp>
#include <zolt/app/ipc_call.hpp>

namespace zolt::app {

namespace detail {
class TestBridgeCore;
}

// Every request carries the run's token: in the query ("?token=") or in the cookie that the
// first such answer sets (kTestBridgeCookie followed by "-<port>"). Others get 403.
inline constexpr std::string_view kTestBridgeCookie = "zolt-test-bridge";
// The script that defines the bridge's globals; every page loads it before its own scripts.
inline constexpr std::string_view kTestBridgeScript = "/zolt-test-bridge.js";
// A command's error reply comes back with this status and the sentence as plain text; its
// result with 200 and the JSON.
inline constexpr unsigned kCommandFailedStatus = 422;

class TestBridge {
 public:
  using InvokeHandler = std::function<void(IpcCall call)>;

  // Listens on `executor`, which must outlive the bridge's connections.
  explicit TestBridge(boost::asio::any_io_executor executor);
  // Stops: see stop().
  ~TestBridge();
  TestBridge(const TestBridge&) = delete;
  TestBridge& operator=(const TestBridge&) = delete;

  // Binds 127.0.0.1 on a free port and starts serving. `invoke` gets every command call (window
  // "main") from a runtime thread and answers through its reply sink once, from any thread.
  // Fails with the system's reason when the port cannot be had; at most one start per bridge.
  std::expected<void, std::string> start(InvokeHandler invoke, const FrontEndFiles& files,
                                         ContentSecurityPolicy policy);

  // "http://127.0.0.1:<port>/?token=<token>": the page with the token; empty before start.
  std::string url() const;
  // "http://127.0.0.1:<port>"; empty before start.
  std::string origin() const;
  std::string_view token() const;

  // Sends {event, payload} to every open event socket, in the order of the calls. Any thread;
  // before start, or with no socket open, it goes nowhere.
  void emit(std::string_view event, const nlohmann::json& payload);

  // Closes the port and every connection; calls waiting for a reply are dropped and `invoke`
  // is not called again. Any thread; idempotent.
  void stop();

 private:
  std::shared_ptr<detail::TestBridgeCore> core_;
};

}  // namespace zolt::app
