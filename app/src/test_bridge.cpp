#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <fmt/format.h>
#include <zolt/app/test_bridge.hpp>

#include "test_bridge_core.hpp"
#include "test_bridge_page.hpp"

namespace zolt::app {
namespace detail {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

// 32 random bytes as hex: safe in a query and a cookie alike.
std::expected<std::string, std::string> random_token() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return std::unexpected(std::string("no random token for the test bridge"));
  }
  std::string token;
  for (unsigned char byte : bytes) token += fmt::format("{:02x}", byte);
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return token;
}

class Listener : public BridgeConnection, public std::enable_shared_from_this<Listener> {
 public:
  explicit Listener(tcp::acceptor acceptor) : acceptor_(std::move(acceptor)) {}

  void close() override {
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
      boost::system::error_code ignored;
      self->acceptor_.close(ignored);
    });
  }

  // Hands every accepted connection to the core, each on a strand of its own, until closed.
  static void spawn(std::shared_ptr<Listener> self, std::shared_ptr<TestBridgeCore> core,
                    asio::any_io_executor executor) {
    auto strand = self->acceptor_.get_executor();
    asio::co_spawn(strand, accept(std::move(self), std::move(core), std::move(executor)),
                   asio::detached);
  }

 private:
  static Task<void> accept(std::shared_ptr<Listener> self, std::shared_ptr<TestBridgeCore> core,
                           asio::any_io_executor executor) {
    while (self->acceptor_.is_open()) {
      tcp::socket socket(asio::make_strand(executor));
      auto [error] = co_await self->acceptor_.async_accept(socket, kTupled);
      if (error == asio::error::connection_aborted) continue;
      if (error) co_return;
      serve_connection(core, std::move(socket));
    }
  }

  tcp::acceptor acceptor_;
};

std::expected<tcp::acceptor, std::string> bind_loopback(asio::any_io_executor executor) {
  tcp::acceptor acceptor(asio::make_strand(executor));
  boost::system::error_code error;
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (!error) return acceptor;
  return std::unexpected("the test bridge cannot listen on 127.0.0.1: " + error.message());
}

}  // namespace

std::expected<void, std::string> TestBridgeCore::start(TestBridge::InvokeHandler invoke,
                                                       const FrontEndFiles& files,
                                                       ContentSecurityPolicy policy) {
  {
    std::scoped_lock lock(mutex_);
    if (started_ || stopped_) return std::unexpected(std::string("the test bridge ran already"));
    started_ = true;
  }
  auto token = random_token();
  if (!token) return std::unexpected(token.error());
  auto acceptor = bind_loopback(executor_);
  if (!acceptor) return std::unexpected(acceptor.error());
  const auto port = acceptor->local_endpoint().port();
  origin_ = fmt::format("http://127.0.0.1:{}", port);
  token_ = std::move(*token);
  cookie_name_ = fmt::format("{}-{}", kTestBridgeCookie, port);
  files_.emplace(files);
  policy_ = with_connect_sources(std::move(policy), origin_);

  auto listener = std::make_shared<Listener>(std::move(*acceptor));
  {
    std::scoped_lock lock(mutex_);
    if (stopped_) return std::unexpected(std::string("the test bridge was stopped"));
    invoke_ = std::move(invoke);
    listener_ = listener;
  }
  Listener::spawn(std::move(listener), shared_from_this(), executor_);
  return {};
}

bool TestBridgeCore::is_token(std::string_view presented) const {
  return presented.size() == token_.size() &&
         CRYPTO_memcmp(presented.data(), token_.data(), token_.size()) == 0;
}

bool TestBridgeCore::invoke(IpcCall call) {
  TestBridge::InvokeHandler invoke;
  {
    std::scoped_lock lock(mutex_);
    if (stopped_) return false;
    invoke = invoke_;
  }
  invoke(std::move(call));
  return true;
}

void TestBridgeCore::track(const std::shared_ptr<BridgeConnection>& connection) {
  {
    std::scoped_lock lock(mutex_);
    if (!stopped_) {
      std::erase_if(connections_, [](const auto& c) { return c.expired(); });
      connections_.push_back(connection);
      return;
    }
  }
  connection->close();
}

void TestBridgeCore::subscribe(UnboundedSender<EventMessage> sender) {
  std::scoped_lock lock(mutex_);
  if (stopped_) {
    sender.close();
    return;
  }
  subscribers_.push_back(std::move(sender));
}

void TestBridgeCore::emit(std::string_view event, const nlohmann::json& payload) {
  std::scoped_lock lock(mutex_);
  if (subscribers_.empty()) return;
  const nlohmann::ordered_json envelope{{"event", event}, {"payload", payload}};
  auto message = std::make_shared<const std::string>(
      envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  // Sent under the lock, so every socket gets the messages in one order.
  std::erase_if(subscribers_, [&](auto& subscriber) { return !subscriber.send(message); });
}

void TestBridgeCore::stop() {
  std::shared_ptr<BridgeConnection> listener;
  std::vector<std::weak_ptr<BridgeConnection>> connections;
  std::vector<UnboundedSender<EventMessage>> subscribers;
  {
    std::scoped_lock lock(mutex_);
    stopped_ = true;
    invoke_ = nullptr;
    listener = std::move(listener_);
    connections.swap(connections_);
    subscribers.swap(subscribers_);
  }
  for (auto& subscriber : subscribers) subscriber.close();
  if (listener) listener->close();
  for (const auto& weak : connections) {
    if (auto connection = weak.lock()) connection->close();
  }
}

}  // namespace detail

TestBridge::TestBridge(boost::asio::any_io_executor executor)
    : core_(std::make_shared<detail::TestBridgeCore>(std::move(executor))) {}

TestBridge::~TestBridge() { stop(); }

std::expected<void, std::string> TestBridge::start(InvokeHandler invoke,
                                                   const FrontEndFiles& files,
                                                   ContentSecurityPolicy policy) {
  return core_->start(std::move(invoke), files, std::move(policy));
}

std::string TestBridge::url() const {
  if (core_->origin().empty()) return {};
  return core_->origin() + "/?token=" + core_->token();
}

std::string TestBridge::origin() const { return core_->origin(); }

std::string_view TestBridge::token() const { return core_->token(); }

void TestBridge::emit(std::string_view event, const nlohmann::json& payload) {
  core_->emit(event, payload);
}

void TestBridge::stop() { core_->stop(); }

}  // namespace zolt::app
