#include <fmt/format.h>
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/asio/write.hpp>
#include <stdexcept>
#include <thread>
#include <zolt/broker/signin_loopback.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/run_task.hpp>

namespace zolt::broker {
namespace {

using namespace std::chrono_literals;
using boost::asio::ip::tcp;

const tcp::endpoint kLoopback(boost::asio::ip::make_address("127.0.0.1"), 0);

const std::string kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n"
    "Connection: close\r\n\r\n";

std::string page_reply(std::string_view broker) {
  const auto page = fmt::format(
      "<!doctype html><meta charset=utf-8><title>Dovra</title><body style=\"font-family:system-ui;"
      "padding:48px;color:#1e1d1b;background:#faf9f6\"><h2>You can close this tab</h2><p>Return to "
      "Dovra to finish connecting {}.</p></body>",
      broker);
  return fmt::format(
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: {}\r\n"
      "Connection: close\r\n\r\n{}",
      page.size(), page);
}

std::uint16_t free_port() {
  boost::asio::io_context io;
  return tcp::acceptor(io, kLoopback).local_endpoint().port();
}

// What the listener answers to `request`; a browser that connects and sends nothing when null.
std::string exchange(std::uint16_t port, const char* request) {
  boost::asio::io_context io;
  tcp::socket socket(io);
  socket.connect({kLoopback.address(), port});
  if (request) {
    boost::asio::write(socket, boost::asio::buffer(std::string_view(request)));
  } else {
    socket.shutdown(tcp::socket::shutdown_send);
  }
  std::string reply;
  boost::system::error_code end;
  boost::asio::read(socket, boost::asio::dynamic_buffer(reply), end);
  return reply;
}

// The Kite flow's handler: its callback path with a request token is the redirect.
LoopbackAnswer<std::string> kite_callback(const boost::urls::url_view& address) {
  if (address.path() != "/kite/callback") return std::nullopt;
  if (auto token = query_param_any(address, {"request_token"})) return *token;
  return std::unexpected(std::string("Zerodha sent no request token"));
}

// A wait running on a thread of its own, bound and accepting once constructed.
class RunningWait {
 public:
  RunningWait(std::uint16_t port, LoopbackHandler<std::string> handler) {
    LoopbackRedirect redirect{
        .port = port, .broker = "Zerodha", .time_limit = 60s, .expected_state = "st-7f3a"};
    result_ = boost::asio::co_spawn(
        io_, wait_for_loopback_redirect(std::move(redirect), std::move(handler)),
        boost::asio::use_future);
    io_.poll();
    runner_ = std::thread([this] { io_.run(); });
  }
  ~RunningWait() {
    if (runner_.joinable()) {
      io_.stop();
      runner_.join();
    }
  }

  std::expected<std::string, std::string> result() {
    runner_.join();
    return result_.get();
  }

 private:
  boost::asio::io_context io_;
  std::future<std::expected<std::string, std::string>> result_;
  std::thread runner_;
};

TEST(SigninLoopbackIntegration, AnswersAnythingButTheRedirectWithItsState404AndKeepsWaiting) {
  const auto port = free_port();
  std::vector<std::string> handled;
  RunningWait wait(port, [&](const boost::urls::url_view& address) {
    handled.push_back(std::string(address.encoded_target()));
    return kite_callback(address);
  });
  for (const char* declined : {
           "GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
           "GET /kite/callback?request_token=old&state=st-0001 HTTP/1.1\r\n\r\n",
           "GET /kite/callback?request_token=forged HTTP/1.1\r\n\r\n",
           "GET /kite/callback?request_token=forged&state= HTTP/1.1\r\n\r\n",
           "GET /elsewhere?state=st-7f3a HTTP/1.1\r\n\r\n",
           "GET\r\n\r\n",
           static_cast<const char*>(nullptr),
       }) {
    EXPECT_EQ(exchange(port, declined), kNotFound) << (declined ? declined : "nothing sent");
  }
  EXPECT_EQ(exchange(port,
                     "GET /kite/callback?request_token=tok%2B1&status=success&state=st-7f3a "
                     "HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
            page_reply("Zerodha"));
  EXPECT_EQ(wait.result(), "tok+1");
  // Only requests carrying the awaited state reach the flow.
  EXPECT_EQ(handled, (std::vector<std::string>{
                         "/elsewhere?state=st-7f3a",
                         "/kite/callback?request_token=tok%2B1&status=success&state=st-7f3a"}));
}

TEST(SigninLoopbackIntegration, AFinalErrorStillGetsThePageAndEndsTheWait) {
  const auto port = free_port();
  RunningWait wait(port, kite_callback);
  EXPECT_EQ(exchange(port, "GET /kite/callback?status=error&state=st-7f3a HTTP/1.1\r\n\r\n"),
            page_reply("Zerodha"));
  EXPECT_EQ(wait.result(), std::unexpected(std::string("Zerodha sent no request token")));
}

TEST(SigninLoopbackIntegration, ATakenPortFailsAtOnceWithTheReason) {
  boost::asio::io_context io;
  tcp::acceptor holder(io, kLoopback);
  const auto port = holder.local_endpoint().port();
  auto result = testkit::run_task(wait_for_loopback_redirect<std::string>(
      LoopbackRedirect{.port = port, .broker = "Zerodha", .time_limit = 60s, .expected_state = "s"},
      kite_callback));
  EXPECT_EQ(
      result,
      std::unexpected(fmt::format(
          "cannot listen on 127.0.0.1:{} for the Zerodha redirect: Address already in use", port)));
}

TEST(SigninLoopbackIntegration, TimesOutAndReleasesThePort) {
  const auto port = free_port();
  boost::asio::io_context io;
  testkit::FakeClock clock{UtcTime{}};
  auto result = boost::asio::co_spawn(
      io,
      wait_for_loopback_redirect<std::string>(
          LoopbackRedirect{
              .port = port, .broker = "Upstox", .time_limit = 300s, .expected_state = "s"},
          kite_callback, clock),
      boost::asio::use_future);
  clock.advance_and_run(io, 299s);
  EXPECT_EQ(result.wait_for(0s), std::future_status::timeout);
  clock.advance_and_run(io, 1s);
  ASSERT_EQ(result.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(result.get(), std::unexpected(std::string("timed out waiting for the Upstox sign-in")));
  EXPECT_NO_THROW(tcp::acceptor(io, tcp::endpoint(kLoopback.address(), port)));
}

TEST(SigninLoopbackIntegration, RefusesToWaitWithoutAnExpectedState) {
  EXPECT_THROW(testkit::run_task(wait_for_loopback_redirect<std::string>(
                   LoopbackRedirect{.port = free_port(), .broker = "Zerodha", .time_limit = 1s},
                   kite_callback)),
               std::invalid_argument);
}

TEST(LoopbackRequestUrl, IsTheTargetOnTheLoopbackBase) {
  struct Case {
    const char* line;
    std::optional<std::string> address;
  };
  for (const auto& [line, address] : {
           Case{"GET /kite/callback?request_token=abc&status=success&state=xyz HTTP/1.1\r",
                "http://127.0.0.1/kite/callback?request_token=abc&status=success&state=xyz"},
           Case{"GET \t /a  HTTP/1.1", "http://127.0.0.1/a"},
           Case{"GET\u00a0/nbsp HTTP/1.1", "http://127.0.0.1/nbsp"},
           Case{"GET", std::nullopt},
           Case{"", std::nullopt},
           Case{"GET /a b", "http://127.0.0.1/a"},
       }) {
    const auto url = loopback_request_url(line);
    EXPECT_EQ(url ? std::optional<std::string>(url->buffer()) : std::nullopt, address) << line;
  }
  const auto url = loopback_request_url("GET /kite/callback?a=1 HTTP/1.1\r");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->path(), "/kite/callback");
  EXPECT_EQ(url->query(), "a=1");
}

TEST(QueryParamAny, TakesTheFirstNonEmptyListedParameterInQueryOrder) {
  struct Case {
    const char* query;
    std::optional<std::string> value;
  };
  for (const auto& [query, value] : {
           Case{"auth_code=first&code=second", "first"},
           Case{"code=&code=second", "second"},
           Case{"code=a%2Bb+c", "a+b c"},
           Case{"state=x&other=y", std::nullopt},
           Case{"Code=upper", std::nullopt},
           Case{"code", std::nullopt},
       }) {
    const auto address = *loopback_request_url(fmt::format("GET /cb?{} HTTP/1.1", query));
    EXPECT_EQ(query_param_any(address, {"code", "auth_code"}), value) << query;
  }
  EXPECT_EQ(query_param_any(*loopback_request_url("GET /cb HTTP/1.1"), {"code"}), std::nullopt);
}

}  // namespace
}  // namespace zolt::broker
