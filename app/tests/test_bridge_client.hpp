#pragma once
// A loopback HTTP and websocket client for the test bridge's tests. Every exchange runs on the
// client's own io_context and fails after a few seconds instead of hanging the test.
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <zolt/core/task.hpp>

namespace zolt::app::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using HttpResponse = http::response<http::string_body>;
using EventStream = websocket::stream<beast::tcp_stream>;

class BridgeClient {
 public:
  explicit BridgeClient(std::uint16_t port) : port_(port) {}

  // "name=value" of the Set-Cookie header, as a browser sends it back.
  static std::string cookie_of(const HttpResponse& response) {
    const std::string set_cookie(response[http::field::set_cookie]);
    return set_cookie.substr(0, set_cookie.find(';'));
  }

  HttpResponse get(std::string target, std::string cookie = {}) {
    return finish(exchange(http::verb::get, std::move(target), std::move(cookie), {}));
  }

  HttpResponse post(std::string target, std::string cookie, std::string body) {
    return finish(
        exchange(http::verb::post, std::move(target), std::move(cookie), std::move(body)));
  }

  // The handshake's status (101 when the socket opened) and the socket.
  struct Opened {
    unsigned status = 0;
    std::shared_ptr<EventStream> events;
  };
  Opened open_events(std::string target, std::string cookie) {
    return finish(handshake(std::move(target), std::move(cookie)));
  }

  std::vector<std::string> read(EventStream& events, std::size_t count) {
    return finish(read_messages(events, count));
  }

 private:
  template <class T>
  T finish(Task<T> task) {
    auto result = asio::co_spawn(io_, std::move(task), asio::use_future);
    io_.restart();
    io_.run_for(std::chrono::seconds(5));
    if (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      throw std::runtime_error("the test bridge did not answer within 5 s");
    }
    return result.get();
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

  Task<void> connect(beast::tcp_stream& stream) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port_);
    co_await stream.async_connect(endpoint, asio::use_awaitable);
  }

  Task<HttpResponse> exchange(http::verb verb, std::string target, std::string cookie,
                              std::string body) {
    beast::tcp_stream stream(co_await asio::this_coro::executor);
    auto connecting = connect(stream);
    co_await std::move(connecting);
    http::request<http::string_body> request(verb, target, 11);
    request.set(http::field::host, host());
    if (!cookie.empty()) request.set(http::field::cookie, cookie);
    request.body() = std::move(body);
    request.prepare_payload();
    co_await http::async_write(stream, request, asio::use_awaitable);
    beast::flat_buffer buffer;
    HttpResponse response;
    co_await http::async_read(stream, buffer, response, asio::use_awaitable);
    co_return response;
  }

  Task<Opened> handshake(std::string target, std::string cookie) {
    auto events = std::make_shared<EventStream>(co_await asio::this_coro::executor);
    auto connecting = connect(beast::get_lowest_layer(*events));
    co_await std::move(connecting);
    auto with_cookie = [cookie](websocket::request_type& request) {
      if (!cookie.empty()) request.set(http::field::cookie, cookie);
    };
    events->set_option(websocket::stream_base::decorator(with_cookie));
    websocket::response_type response;
    auto [error] = co_await events->async_handshake(response, host(), target,
                                                    asio::as_tuple(asio::use_awaitable));
    co_return Opened{response.result_int(), error ? nullptr : events};
  }

  static Task<std::vector<std::string>> read_messages(EventStream& events, std::size_t count) {
    std::vector<std::string> messages;
    while (messages.size() < count) {
      beast::flat_buffer buffer;
      co_await events.async_read(buffer, asio::use_awaitable);
      messages.push_back(beast::buffers_to_string(buffer.data()));
    }
    co_return messages;
  }

  std::uint16_t port_;
  asio::io_context io_;
};

}  // namespace zolt::app::testing
