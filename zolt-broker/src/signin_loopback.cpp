#include <fmt/format.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/write.hpp>
#include <stdexcept>
#include <zolt/broker/signin_loopback.hpp>
#include <zolt/core/timeout.hpp>

namespace zolt::broker::detail {

namespace {

using boost::asio::ip::tcp;
using FinalAnswer = std::function<bool(const boost::urls::url_view&)>;

constexpr auto kTupled = boost::asio::as_tuple(boost::asio::use_awaitable);
constexpr std::size_t kRequestBuffer = 8192;

std::string reply(std::string_view status, std::string_view body) {
  return fmt::format(
      "HTTP/1.1 {}\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: {}\r\n"
      "Connection: close\r\n\r\n{}",
      status, body.size(), body);
}

std::string close_tab_page(std::string_view broker) {
  return fmt::format(
      "<!doctype html><meta charset=utf-8><title>Dovra</title><body "
      "style=\"font-family:system-ui;padding:48px;color:#1e1d1b;background:#faf9f6\"><h2>You can "
      "close this tab</h2><p>Return to Dovra to finish connecting {}.</p></body>",
      broker);
}

bool carries_state(const boost::urls::url_view& address, std::string_view expected) {
  return query_param_any(address, {"state"}) == expected;
}

// One connection at a time: read once, answer, close. Nothing comes back once a request was
// final; the text of a failed accept otherwise.
Task<std::optional<std::string>> answer_requests(tcp::acceptor acceptor, LoopbackRedirect redirect,
                                                 FinalAnswer final_answer) {
  const auto page = reply("200 OK", close_tab_page(redirect.broker));
  const auto not_found = reply("404 Not Found", "");
  while (true) {
    auto [accept_error, socket] = co_await acceptor.async_accept(kTupled);
    if (accept_error) co_return accept_error.message();
    std::string request(kRequestBuffer, '\0');
    auto [read_error, size] =
        co_await socket.async_read_some(boost::asio::buffer(request), kTupled);
    request.resize(read_error ? 0 : size);
    const auto address =
        loopback_request_url(std::string_view(request).substr(0, request.find('\n')));
    const bool final =
        address && carries_state(*address, redirect.expected_state) && final_answer(*address);
    co_await boost::asio::async_write(socket, boost::asio::buffer(final ? page : not_found),
                                      kTupled);
    if (final) co_return std::nullopt;
  }
}

}  // namespace

Task<std::optional<std::string>> serve_loopback(LoopbackRedirect redirect, FinalAnswer final_answer,
                                                Clock& clock) {
  if (redirect.expected_state.empty()) {
    throw std::invalid_argument("a sign-in redirect is awaited with the state it must carry");
  }
  tcp::acceptor acceptor(co_await boost::asio::this_coro::executor);
  const tcp::endpoint endpoint(boost::asio::ip::address_v4::loopback(), redirect.port);
  boost::system::error_code error;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
  if (error) {
    co_return fmt::format("cannot listen on 127.0.0.1:{} for the {} redirect: {}", redirect.port,
                          redirect.broker, error.message());
  }
  const auto broker = redirect.broker;
  const auto limit = redirect.time_limit;
  auto answering =
      answer_requests(std::move(acceptor), std::move(redirect), std::move(final_answer));
  auto waiting = with_timeout(std::move(answering), limit, clock);
  auto outcome = co_await std::move(waiting);
  if (!outcome) co_return fmt::format("timed out waiting for the {} sign-in", broker);
  co_return std::move(*outcome);
}

}  // namespace zolt::broker::detail
