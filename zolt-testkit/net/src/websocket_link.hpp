#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <zolt/testkit/fake_websocket.hpp>

namespace zolt::testkit::detail {

struct WebSocketCommand {
  enum class Kind { Text, Binary, Close, Drop };
  Kind kind;
  std::string data;
  std::uint16_t code = 1000;
};

// Between one websocket session on the server's thread and its FakeWebSocket on the test's.
class WebSocketLink {
 public:
  // Called by the session once accepted: tells it to look at its commands (from any thread).
  void set_wake(std::function<void()> wake);

  // Test side.
  void command(WebSocketCommand command);
  std::optional<WebSocketFrame> wait_for_frame(std::chrono::milliseconds limit);
  bool wait_for_end(std::chrono::milliseconds limit);

  // Session side.
  void received(WebSocketFrame frame);
  void end();
  bool ended() const;
  // The next command to carry out; nothing when none waits or the connection has ended.
  std::optional<WebSocketCommand> next_command();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<WebSocketFrame> inbox_;
  std::deque<WebSocketCommand> outbox_;
  bool ended_ = false;
  std::function<void()> wake_;
};

}  // namespace zolt::testkit::detail
