// The test bridge's event socket: every emitted event as one text message, in emit order.
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>

#include "test_bridge_events.hpp"

namespace zolt::app::detail {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Upgrade = beast::http::request<beast::http::string_body>;

class EventSocket : public BridgeConnection, public std::enable_shared_from_this<EventSocket> {
 public:
  EventSocket(beast::tcp_stream stream, UnboundedSender<EventMessage> sender)
      : ws_(std::move(stream)), sender_(std::move(sender)) {
    // A test may leave the socket idle for as long as it likes.
    ws_.set_option(websocket::stream_base::timeout{
        .handshake_timeout = std::chrono::seconds(30),
        .idle_timeout = websocket::stream_base::none(),
        .keep_alive_pings = false,
    });
  }

  void close() override {
    asio::post(ws_.get_executor(), [self = shared_from_this()] {
      self->sender_.close();
      boost::system::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
    });
  }

  static Task<void> serve(std::shared_ptr<EventSocket> self, ChannelReceiver<EventMessage> events,
                          Upgrade upgrade) {
    auto [accept_error] = co_await self->ws_.async_accept(upgrade, kTupled);
    if (accept_error) co_return;
    asio::co_spawn(self->ws_.get_executor(), read_until_closed(self), asio::detached);
    self->ws_.text(true);
    while (true) {
      auto next = events.recv();
      auto message = co_await std::move(next);
      if (!message) co_return;
      auto [write_error, written] =
          co_await self->ws_.async_write(asio::buffer(**message), kTupled);
      if (write_error) co_return;
    }
  }

 private:
  // The page sends nothing; reading answers pings and notices the close.
  static Task<void> read_until_closed(std::shared_ptr<EventSocket> self) {
    beast::flat_buffer buffer;
    while (true) {
      auto [error, size] = co_await self->ws_.async_read(buffer, kTupled);
      if (error) break;
      buffer.consume(size);
    }
    self->sender_.close();
  }

  websocket::stream<beast::tcp_stream> ws_;
  UnboundedSender<EventMessage> sender_;
};

}  // namespace

void serve_events(std::shared_ptr<TestBridgeCore> core, beast::tcp_stream stream,
                  Upgrade upgrade) {
  auto executor = stream.get_executor();
  auto [sender, receiver] = unbounded_channel<EventMessage>();
  // Subscribed before the handshake, so an event emitted once the page sees the socket open
  // is never missed.
  core->subscribe(sender);
  auto socket = std::make_shared<EventSocket>(std::move(stream), std::move(sender));
  core->track(socket);
  asio::co_spawn(executor, EventSocket::serve(socket, std::move(receiver), std::move(upgrade)),
                 asio::detached);
}

}  // namespace zolt::app::detail
