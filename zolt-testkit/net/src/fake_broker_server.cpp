#include <fmt/format.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <thread>
#include <zolt/testkit/fake_broker_server.hpp>

#include "http_session.hpp"
#include "server_state.hpp"
#include "tupled.hpp"

namespace zolt::testkit {

namespace {

namespace ssl = boost::asio::ssl;
using boost::asio::ip::tcp;

std::shared_ptr<ssl::context> tls_context(const TestTlsIdentity& identity) {
  auto context = std::make_shared<ssl::context>(ssl::context::tls_server);
  context->set_options(ssl::context::no_sslv2 | ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                       ssl::context::no_tlsv1_1);
  context->use_certificate_chain(boost::asio::buffer(identity.certificate_pem));
  context->use_private_key(boost::asio::buffer(identity.private_key_pem), ssl::context::pem);
  return context;
}

}  // namespace

// The io_context is declared first, so it goes last: the acceptor goes before it, and every
// connection's coroutine, which holds its own share of the state and the TLS context, goes with
// it.
class FakeBrokerServer::Impl {
 public:
  explicit Impl(FakeBrokerServerOptions options)
      : tls_(options.tls ? tls_context(*options.tls) : nullptr),
        state_(std::make_shared<detail::ServerState>(
            std::make_shared<detail::Poster>(io_.get_executor()))),
        acceptor_(io_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)) {
    boost::asio::co_spawn(io_, accept_connections(), boost::asio::detached);
    thread_ = std::thread([this] { io_.run(); });
  }

  ~Impl() {
    state_->poster()->close();
    io_.stop();
    thread_.join();
  }

  std::string url(std::string_view plain, std::string_view secure) const {
    return fmt::format("{}://127.0.0.1:{}", tls_ ? secure : plain, port());
  }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  detail::ServerState& state() { return *state_; }

 private:
  Task<void> accept_connections() {
    while (true) {
      auto [error, socket] = co_await acceptor_.async_accept(detail::kTupled);
      if (error) co_return;
      boost::asio::co_spawn(io_, detail::serve_connection(state_, tls_, std::move(socket)),
                            boost::asio::detached);
    }
  }

  boost::asio::io_context io_{1};
  std::shared_ptr<ssl::context> tls_;
  std::shared_ptr<detail::ServerState> state_;
  tcp::acceptor acceptor_;
  std::thread thread_;
};

FakeBrokerServer::FakeBrokerServer(FakeBrokerServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

FakeBrokerServer::~FakeBrokerServer() = default;

std::uint16_t FakeBrokerServer::port() const { return impl_->port(); }
std::string FakeBrokerServer::base_url() const { return impl_->url("http", "https"); }
std::string FakeBrokerServer::websocket_url() const { return impl_->url("ws", "wss"); }

void FakeBrokerServer::on(std::string method, std::string path, ScriptedReply reply) {
  impl_->state().script(std::move(method), std::move(path), std::move(reply), false);
}

void FakeBrokerServer::on_once(std::string method, std::string path, ScriptedReply reply) {
  impl_->state().script(std::move(method), std::move(path), std::move(reply), true);
}

void FakeBrokerServer::accept_websockets(std::string path) {
  impl_->state().accept_websockets(std::move(path));
}

std::vector<ReceivedRequest> FakeBrokerServer::requests() const {
  return impl_->state().requests();
}

bool FakeBrokerServer::wait_for_requests(std::size_t count, Milliseconds limit) const {
  return impl_->state().wait_for_requests(count, limit);
}

std::size_t FakeBrokerServer::open_connections() const { return impl_->state().open_connections(); }

bool FakeBrokerServer::wait_for_open_connections(std::size_t count, Milliseconds limit) const {
  return impl_->state().wait_for_open_connections(count, limit);
}

std::shared_ptr<FakeWebSocket> FakeBrokerServer::wait_for_websocket(Milliseconds limit) {
  return impl_->state().wait_for_websocket(limit);
}

}  // namespace zolt::testkit
