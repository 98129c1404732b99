#include "http_session.hpp"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <string_view>

#include "websocket_session.hpp"

namespace zolt::testkit::detail {
namespace {

namespace http = boost::beast::http;
using boost::asio::experimental::awaitable_operators::operator||;
using Request = http::request<http::string_body>;

constexpr std::uint64_t kBodyLimit = 64 * 1024 * 1024;

ReceivedRequest received_request(const Request& request) {
  ReceivedRequest received;
  received.method = std::string(request.method_string());
  const std::string_view target = request.target();
  const auto question = target.find('?');
  received.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) received.query = std::string(target.substr(question + 1));
  for (const auto& field : request) {
    received.headers.push_back({std::string(field.name_string()), std::string(field.value())});
  }
  received.body = request.body();
  return received;
}

http::response<http::string_body> response_for(const Request& request, ScriptedReply reply) {
  http::response<http::string_body> response;
  response.version(request.version());
  response.result(reply.status);
  for (const auto& header : reply.headers) response.insert(header.name, header.value);
  response.body() = std::move(reply.body);
  response.keep_alive(request.keep_alive());
  response.prepare_payload();
  // A reply to HEAD announces its length but carries no body.
  if (request.method() == http::verb::head) response.body().clear();
  return response;
}

// Waits `delay`; false as soon as the connection turns readable instead. A client waiting for
// its reply sends nothing more, so that is its hang-up (an end of stream, or a TLS close alert).
template <class Stream>
Task<bool> client_waits(Stream& stream, Milliseconds delay) {
  auto& socket = boost::beast::get_lowest_layer(stream).socket();
  boost::asio::steady_timer timer(socket.get_executor(), delay);
  auto race = timer.async_wait(kTupled) ||
              socket.async_wait(boost::asio::ip::tcp::socket::wait_read, kTupled);
  auto first = co_await std::move(race);
  co_return first.index() == 0;
}

template <class Stream>
Task<void> serve_requests(std::shared_ptr<ServerState> state, Stream stream) {
  boost::beast::flat_buffer buffer;
  while (true) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(kBodyLimit);
    auto [read_error, read_size] = co_await http::async_read(stream, buffer, parser, kTupled);
    if (read_error) co_return;
    auto request = parser.release();
    auto received = received_request(request);
    if (boost::beast::websocket::is_upgrade(request) && state->is_websocket_path(received.path)) {
      state->record(received);
      auto websocket = WebSocketSession<Stream>::serve(state, std::move(request),
                                                       std::move(received), std::move(stream));
      co_await std::move(websocket);
      co_return;
    }
    auto reply = state->answer(std::move(received));
    if (reply.drop_connection) co_return;  // the stream goes with this frame, unanswered
    if (reply.delay > Milliseconds::zero()) {
      auto waiting = client_waits(stream, reply.delay);
      if (!co_await std::move(waiting)) co_return;
    }
    auto response = response_for(request, std::move(reply));
    auto [write_error, write_size] = co_await http::async_write(stream, response, kTupled);
    if (write_error || !response.keep_alive()) co_return;
  }
}

}  // namespace

Task<void> serve_connection(std::shared_ptr<ServerState> state,
                            std::shared_ptr<boost::asio::ssl::context> tls,
                            boost::asio::ip::tcp::socket socket) {
  OpenConnection open(state);
  if (!tls) {
    auto serving = serve_requests(state, boost::beast::tcp_stream(std::move(socket)));
    co_await std::move(serving);
    co_return;
  }
  boost::beast::ssl_stream<boost::beast::tcp_stream> stream(std::move(socket), *tls);
  auto [error] = co_await stream.async_handshake(boost::asio::ssl::stream_base::server, kTupled);
  if (error) co_return;
  auto serving = serve_requests(state, std::move(stream));
  co_await std::move(serving);
}

}  // namespace zolt::testkit::detail
