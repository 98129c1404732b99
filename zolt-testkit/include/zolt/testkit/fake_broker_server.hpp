#pragma once
// A stand-in for a broker's REST and websocket hosts on 127.0.0.1: it answers scripted replies,
// keeps every request it read for the test to look at, and lets the test drive accepted
// websockets. It runs on a thread of its own, so tests call it from their own thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <zolt/core/time.hpp>
#include <zolt/net/http_message.hpp>
#include <zolt/testkit/fake_websocket.hpp>
#include <zolt/testkit/received_request.hpp>
#include <zolt/testkit/test_tls.hpp>

namespace zolt::testkit {

struct ScriptedReply {
  unsigned status = 200;
  net::HttpHeaders headers = {};  // Content-Length is set from the body
  std::string body = {};
  // Real time to wait before replying; the wait ends early when the client hangs up.
  Milliseconds delay{0};
  // Read the request, then close the connection without replying.
  bool drop_connection = false;
};

struct FakeBrokerServerOptions {
  std::optional<TestTlsIdentity> tls = {};  // HTTPS and WSS when set, plain HTTP and WS otherwise
};

class FakeBrokerServer {
 public:
  // Listens on 127.0.0.1 at a port of the system's choosing.
  explicit FakeBrokerServer(FakeBrokerServerOptions options = {});
  ~FakeBrokerServer();
  FakeBrokerServer(const FakeBrokerServer&) = delete;
  FakeBrokerServer& operator=(const FakeBrokerServer&) = delete;

  std::uint16_t port() const;
  std::string base_url() const;       // "http://127.0.0.1:<port>", or https
  std::string websocket_url() const;  // "ws://127.0.0.1:<port>", or wss

  // Replies to `method` `path` (the target without its query): a reply queued with on_once()
  // goes first, once; then the standing reply of on(). Anything unscripted gets an empty 404.
  void on(std::string method, std::string path, ScriptedReply reply);
  void on_once(std::string method, std::string path, ScriptedReply reply);
  // Upgrade requests for `path` become websockets; wait_for_websocket() hands them out.
  void accept_websockets(std::string path);

  // Every request read so far, upgrades included, in arrival order.
  std::vector<ReceivedRequest> requests() const;
  bool wait_for_requests(std::size_t count, Milliseconds limit) const;  // at least `count`
  std::size_t open_connections() const;
  bool wait_for_open_connections(std::size_t count, Milliseconds limit) const;  // exactly
  // The next websocket accepted, once its handshake is done; null when none came within `limit`.
  std::shared_ptr<FakeWebSocket> wait_for_websocket(Milliseconds limit);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zolt::testkit
