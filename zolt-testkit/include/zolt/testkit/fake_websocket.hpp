#pragma once
// The server side of one websocket that a FakeBrokerServer accepted, driven from the test thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <zolt/core/time.hpp>
#include <zolt/testkit/received_request.hpp>

namespace zolt::testkit {

struct WebSocketFrame {
  bool binary = false;
  std::string data;

  friend bool operator==(const WebSocketFrame&, const WebSocketFrame&) = default;
};

namespace detail {
struct WebSocketLink;
}

// Sends go out in call order. Every call is safe from any thread while the server lives; after
// the connection has ended, sends are dropped.
class FakeWebSocket {
 public:
  FakeWebSocket(ReceivedRequest upgrade, std::shared_ptr<detail::WebSocketLink> link);
  ~FakeWebSocket();

  const ReceivedRequest& upgrade_request() const { return upgrade_; }

  void send_text(std::string text);
  void send_binary(std::string data);
  void close(std::uint16_t code = 1000);  // the closing handshake, after what was sent before
  void drop();                            // the TCP connection goes at once, without a close frame

  // The client's next data frame, in arrival order; nothing when none came within `limit` or the
  // connection has ended and every frame was taken.
  std::optional<WebSocketFrame> wait_for_frame(Milliseconds limit);
  // Whether the connection has ended (a close from either side, or lost) within `limit`.
  bool wait_for_end(Milliseconds limit);

 private:
  ReceivedRequest upgrade_;
  std::shared_ptr<detail::WebSocketLink> link_;
};

}  // namespace zolt::testkit
