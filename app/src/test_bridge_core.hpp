#pragma once
// What the test bridge's connections share: the run's token and origin, the files and policy
// they serve, the invoke handler, and the open event sockets.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/app/test_bridge.hpp>
#include <zolt/core/channel.hpp>

namespace zolt::app::detail {

// Completion token of the bridge's awaits: a peer that goes away is an ordinary event.
inline constexpr auto kTupled = boost::asio::as_tuple(boost::asio::use_awaitable);

// An open connection, closed when the bridge stops.
class BridgeConnection {
 public:
  virtual ~BridgeConnection() = default;
  // Any thread.
  virtual void close() = 0;
};

// One event message ({event, payload} as JSON text), shared by every socket it goes to.
using EventMessage = std::shared_ptr<const std::string>;

class TestBridgeCore : public std::enable_shared_from_this<TestBridgeCore> {
 public:
  explicit TestBridgeCore(boost::asio::any_io_executor executor)
      : executor_(std::move(executor)) {}

  std::expected<void, std::string> start(TestBridge::InvokeHandler invoke,
                                         const FrontEndFiles& files,
                                         ContentSecurityPolicy policy);

  // Written once by start, before any connection reads them.
  const std::string& origin() const { return origin_; }
  const std::string& token() const { return token_; }
  const std::string& cookie_name() const { return cookie_name_; }
  const FrontEndFiles& files() const { return *files_; }
  const ContentSecurityPolicy& policy() const { return policy_; }

  // Compares in constant time.
  bool is_token(std::string_view presented) const;

  // Hands the call to the invoke handler; false once the bridge has stopped.
  bool invoke(IpcCall call);

  // Tracks the connection until it ends, closing it now when the bridge has stopped.
  void track(const std::shared_ptr<BridgeConnection>& connection);
  // From now on every emitted message is sent into `sender`, until it is closed.
  void subscribe(UnboundedSender<EventMessage> sender);
  void emit(std::string_view event, const nlohmann::json& payload);
  void stop();

 private:
  void accept(boost::asio::ip::tcp::acceptor acceptor);

  boost::asio::any_io_executor executor_;
  std::string origin_;
  std::string token_;
  std::string cookie_name_;
  std::optional<FrontEndFiles> files_;
  ContentSecurityPolicy policy_;

  std::mutex mutex_;  // guards what follows
  bool started_ = false;
  bool stopped_ = false;
  TestBridge::InvokeHandler invoke_;
  std::shared_ptr<BridgeConnection> listener_;
  std::vector<std::weak_ptr<BridgeConnection>> connections_;
  std::vector<UnboundedSender<EventMessage>> subscribers_;
};

// Serves one accepted connection: requests one after another, until it closes or turns into an
// event socket.
void serve_connection(std::shared_ptr<TestBridgeCore> core, boost::asio::ip::tcp::socket socket);

}  // namespace zolt::app::detail
