#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <memory>
#include <optional>
#include <variant>
#include <zolt/testkit/fake_broker_server.hpp>

namespace zolt::testkit {
namespace {

using namespace std::chrono_literals;
namespace websocket = boost::beast::websocket;
namespace ssl = boost::asio::ssl;
using boost::asio::ip::tcp;

// A blocking websocket client over TCP or TLS, standing in for a broker feed's reader.
class Client {
 public:
  Client(const FakeBrokerServer& server, const std::optional<TestTlsIdentity>& tls,
         const std::string& target) {
    tcp::socket socket(io_);
    socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server.port()));
    if (!tls) {
      plain_ = std::make_unique<Plain>(std::move(socket));
      plain_->handshake("127.0.0.1", target);
      return;
    }
    tls_.add_certificate_authority(boost::asio::buffer(tls->ca_pem));
    tls_.set_verify_mode(ssl::verify_peer);
    tls_.set_verify_callback(ssl::host_name_verification("127.0.0.1"));
    secure_ = std::make_unique<Secure>(std::move(socket), tls_);
    secure_->next_layer().handshake(ssl::stream_base::client);
    secure_->handshake("127.0.0.1", target);
  }

  // Runs `use` on whichever stream this client has.
  template <class Use>
  auto with(Use use) {
    return plain_ ? use(*plain_) : use(*secure_);
  }

  void send(const WebSocketFrame& frame) {
    with([&](auto& ws) {
      ws.binary(frame.binary);
      ws.write(boost::asio::buffer(frame.data));
    });
  }

  // The next frame, or the error that ended the connection.
  std::variant<WebSocketFrame, boost::system::error_code> read() {
    return with([](auto& ws) -> std::variant<WebSocketFrame, boost::system::error_code> {
      boost::beast::flat_buffer buffer;
      boost::system::error_code error;
      ws.read(buffer, error);
      if (error) return error;
      return WebSocketFrame{!ws.got_text(), boost::beast::buffers_to_string(buffer.data())};
    });
  }

  std::optional<std::uint16_t> close_code() {
    return with([](auto& ws) { return std::optional<std::uint16_t>(ws.reason().code); });
  }

  void close() {
    with([](auto& ws) { ws.close(websocket::close_code::normal); });
  }

 private:
  using Plain = websocket::stream<tcp::socket>;
  using Secure = websocket::stream<boost::beast::ssl_stream<tcp::socket>>;

  boost::asio::io_context io_;
  ssl::context tls_{ssl::context::tls_client};
  std::unique_ptr<Plain> plain_;
  std::unique_ptr<Secure> secure_;
};

class FakeWebSocketIntegration : public ::testing::TestWithParam<bool> {
 protected:
  FakeWebSocketIntegration()
      : tls_(GetParam() ? std::optional(make_test_tls_identity()) : std::nullopt),
        server_(FakeBrokerServerOptions{.tls = tls_}) {
    server_.accept_websockets("/feed");
  }

  std::optional<TestTlsIdentity> tls_;
  FakeBrokerServer server_;
};

TEST_P(FakeWebSocketIntegration, ExchangesFramesBothWaysThenClosesWithACode) {
  Client client(server_, tls_, "/feed?token=abc");
  auto socket = server_.wait_for_websocket(5s);
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->upgrade_request().path, "/feed");
  EXPECT_EQ(socket->upgrade_request().query, "token=abc");

  const WebSocketFrame text{false, "{\"ltp\":101.5}"};
  const WebSocketFrame binary{true, std::string("\x00\x01\xff", 3)};
  socket->send_text(text.data);
  socket->send_binary(binary.data);
  EXPECT_EQ(std::get<WebSocketFrame>(client.read()), text);
  EXPECT_EQ(std::get<WebSocketFrame>(client.read()), binary);

  client.send({false, "subscribe"});
  client.send({true, std::string("\x02\x00", 2)});
  EXPECT_EQ(socket->wait_for_frame(5s), (WebSocketFrame{false, "subscribe"}));
  EXPECT_EQ(socket->wait_for_frame(5s), (WebSocketFrame{true, std::string("\x02\x00", 2)}));

  socket->close(4001);
  EXPECT_EQ(std::get<boost::system::error_code>(client.read()), websocket::error::closed);
  EXPECT_EQ(client.close_code(), 4001);
  EXPECT_TRUE(socket->wait_for_end(5s));
  EXPECT_EQ(socket->wait_for_frame(0ms), std::nullopt);
}

TEST_P(FakeWebSocketIntegration, DropLosesTheConnectionWithoutACloseFrame) {
  Client client(server_, tls_, "/feed");
  auto socket = server_.wait_for_websocket(5s);
  ASSERT_TRUE(socket);
  socket->drop();
  const auto error = std::get<boost::system::error_code>(client.read());
  EXPECT_NE(error, websocket::error::closed);
  EXPECT_TRUE(socket->wait_for_end(5s));
  socket->send_text("after the end");  // dropped, not an error
}

TEST_P(FakeWebSocketIntegration, SeesTheClientClose) {
  Client client(server_, tls_, "/feed");
  auto socket = server_.wait_for_websocket(5s);
  ASSERT_TRUE(socket);
  EXPECT_FALSE(socket->wait_for_end(0ms));
  client.close();
  EXPECT_TRUE(socket->wait_for_end(5s));
  EXPECT_TRUE(server_.wait_for_open_connections(0, 5s));
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, FakeWebSocketIntegration, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

TEST(FakeWebSocketPathIntegration, UpgradesOnlyOnItsPaths) {
  FakeBrokerServer server;
  server.accept_websockets("/feed");
  EXPECT_THROW(Client(server, std::nullopt, "/other"), boost::system::system_error);
  EXPECT_EQ(server.wait_for_websocket(0ms), nullptr);
  EXPECT_EQ(server.requests().back().path, "/other");
}

}  // namespace
}  // namespace zolt::testkit
