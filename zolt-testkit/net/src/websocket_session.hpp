#pragma once
// The server side of one accepted websocket, for plain and TLS streams alike.
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <memory>
#include <utility>
#include <zolt/core/task.hpp>

#include "server_state.hpp"
#include "tupled.hpp"
#include "websocket_link.hpp"

namespace zolt::testkit::detail {

template <class Stream>
class WebSocketSession {
 public:
  WebSocketSession(Stream stream, std::shared_ptr<WebSocketLink> link)
      : ws_(std::move(stream)), wake_(ws_.get_executor()), link_(std::move(link)) {}

  // Completes the handshake, hands a FakeWebSocket to the test and serves until the connection
  // ends. Commands run on a coroutine of their own beside the reading one.
  static Task<void> serve(std::shared_ptr<ServerState> state,
                          boost::beast::http::request<boost::beast::http::string_body> upgrade,
                          ReceivedRequest received, Stream stream) {
    auto link = std::make_shared<WebSocketLink>();
    auto self = std::make_shared<WebSocketSession>(std::move(stream), link);
    auto [error] = co_await self->ws_.async_accept(upgrade, kTupled);
    if (error) co_return;
    std::weak_ptr<WebSocketSession> weak = self;
    link->set_wake([poster = state->poster(), weak] {
      poster->post([weak] {
        if (auto session = weak.lock()) session->wake_.cancel();
      });
    });
    state->websocket_accepted(std::make_shared<FakeWebSocket>(std::move(received), link));
    boost::asio::co_spawn(self->ws_.get_executor(), carry_out_commands(self),
                          boost::asio::detached);
    auto reading = read_frames(self);
    co_await std::move(reading);
  }

 private:
  static Task<void> read_frames(std::shared_ptr<WebSocketSession> self) {
    boost::beast::flat_buffer buffer;
    while (true) {
      auto [error, size] = co_await self->ws_.async_read(buffer, kTupled);
      if (error) break;
      self->link_->received(
          {!self->ws_.got_text(), boost::beast::buffers_to_string(buffer.data())});
      buffer.consume(size);
    }
    self->link_->end();
    self->wake_.cancel();
  }

  static Task<void> carry_out_commands(std::shared_ptr<WebSocketSession> self) {
    while (!self->link_->ended()) {
      auto command = self->link_->next_command();
      if (!command) {
        self->wake_.expires_at(boost::asio::steady_timer::time_point::max());
        co_await self->wake_.async_wait(kTupled);
        continue;
      }
      auto step = self->carry_out(std::move(*command));
      if (!co_await std::move(step)) break;
    }
  }

  // False once the connection is unusable.
  Task<bool> carry_out(WebSocketCommand command) {
    using Kind = WebSocketCommand::Kind;
    boost::system::error_code error;
    switch (command.kind) {
      case Kind::Text:
      case Kind::Binary: {
        ws_.text(command.kind == Kind::Text);
        std::tie(error, std::ignore) =
            co_await ws_.async_write(boost::asio::buffer(command.data), kTupled);
        break;
      }
      case Kind::Close:
        std::tie(error) = co_await ws_.async_close(command.code, kTupled);
        break;
      case Kind::Drop:
        boost::beast::get_lowest_layer(ws_).socket().close(error);
        co_return false;
    }
    co_return !error;
  }

  boost::beast::websocket::stream<Stream> ws_;
  boost::asio::steady_timer wake_;
  std::shared_ptr<WebSocketLink> link_;
};

}  // namespace zolt::testkit::detail
