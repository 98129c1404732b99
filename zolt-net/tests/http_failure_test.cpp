#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/system_error.hpp>
#include <thread>
#include <zolt/net/http_client.hpp>
#include <zolt/testkit/fake_broker_server.hpp>
#include <zolt/testkit/run_task.hpp>

namespace zolt::net {
namespace {

using namespace std::chrono_literals;
using boost::asio::ip::tcp;
using testkit::FakeBrokerServer;
using testkit::ScriptedReply;

// A port that nothing listens on.
std::uint16_t closed_port() {
  boost::asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

class HttpFailureIntegration : public ::testing::Test {
 protected:
  HttpResult send(HttpRequest request) {
    return testkit::run_task(client.send(std::move(request)));
  }

  FakeBrokerServer server;
  const HttpClient client{HttpClientOptions{.connect_timeout = 300ms}};
};

TEST_F(HttpFailureIntegration, SaysHowFarTheRequestGot) {
  server.on("POST", "/drop", ScriptedReply{.drop_connection = true});
  server.on("POST", "/slow", ScriptedReply{.delay = 5s});
  // Listens, so the TCP connect succeeds, but never accepts: the TLS handshake gets no answer.
  boost::asio::io_context io;
  tcp::acceptor silent(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
  const auto silent_url =
      fmt::format("https://127.0.0.1:{}/orders", silent.local_endpoint().port());
  const auto base = server.base_url();

  struct Case {
    const char* name;
    HttpRequest request;
    HttpErrorPhase phase;
  };
  for (const auto& [name, request, phase] : {
           Case{"address with a blank", {.url = base + "/a b"}, HttpErrorPhase::Build},
           Case{"no scheme", {.url = "127.0.0.1/orders"}, HttpErrorPhase::Build},
           Case{"scheme other than http", {.url = "ftp://127.0.0.1/x"}, HttpErrorPhase::Build},
           Case{"method not a token", {.method = "GE T", .url = base}, HttpErrorPhase::Build},
           Case{"header value with a line break",
                {.url = base, .headers = {{"X-Tag", "a\r\nInjected: 1"}}},
                HttpErrorPhase::Build},
           Case{"header name not a token",
                {.url = base, .headers = {{"X Tag", "a"}}},
                HttpErrorPhase::Build},
           Case{"connection refused",
                {.method = "POST", .url = fmt::format("http://127.0.0.1:{}/o", closed_port())},
                HttpErrorPhase::Connect},
           Case{"TLS handshake unanswered",
                {.method = "POST", .url = silent_url},
                HttpErrorPhase::Connect},
           Case{"dropped after the request was read",
                {.method = "POST", .url = base + "/drop"},
                HttpErrorPhase::Exchange},
           Case{"no reply within the request time-out",
                {.method = "POST", .url = base + "/slow", .timeout = 200ms},
                HttpErrorPhase::Exchange},
       }) {
    SCOPED_TRACE(name);
    const auto requests_before = server.requests().size();
    auto result = send(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().phase, phase) << result.error().message;
    EXPECT_TRUE(result.error().message.find("for url (" + request.url + "): ") != std::string::npos)
        << result.error().message;
    EXPECT_LT(result.error().elapsed, 4s);
    if (phase != HttpErrorPhase::Exchange) {
      EXPECT_EQ(server.requests().size(), requests_before);
    }
  }
}

// A POST on a kept-alive connection that the server drops unanswered: libcurl would send it again
// on a fresh connection, so a single-attempt request must fail instead.
TEST_F(HttpFailureIntegration, SingleAttemptNeverReachesTheServerTwice) {
  server.on("GET", "/profile", ScriptedReply{.body = "me"});
  server.on("POST", "/orders", ScriptedReply{.drop_connection = true});
  struct Case {
    bool single_attempt;
    std::size_t posts_received;
  };
  for (const auto& [single_attempt, posts_received] : {Case{true, 1}, Case{false, 2}}) {
    SCOPED_TRACE(single_attempt);
    const HttpClient fresh;
    const HttpRequest warm{.url = server.base_url() + "/profile"};
    const HttpRequest order{
        .method = "POST", .url = server.base_url() + "/orders", .single_attempt = single_attempt};
    auto exchange = [&]() -> Task<HttpResult> {
      auto warming = fresh.send(warm);
      EXPECT_TRUE(co_await std::move(warming));
      auto ordering = fresh.send(order);
      auto result = co_await std::move(ordering);
      co_return result;
    };
    const auto before = server.requests().size();
    auto result = testkit::run_task(exchange());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().phase, HttpErrorPhase::Exchange) << result.error().message;
    const auto requests = server.requests();
    const auto posts =
        std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                      [](const auto& r) { return r.method == "POST"; });
    EXPECT_EQ(static_cast<std::size_t>(posts), posts_received);
  }
}

TEST_F(HttpFailureIntegration, CancellingTheAwaitingCoroutineAbortsTheTransfer) {
  server.on("POST", "/orders", ScriptedReply{.body = "placed", .delay = 10s});
  boost::asio::io_context io;
  boost::asio::cancellation_signal signal;
  std::exception_ptr error;
  bool replied = false;
  const HttpRequest order{.method = "POST", .url = server.base_url() + "/orders"};
  auto sending = [&]() -> Task<void> {
    auto exchange = client.send(order);
    co_await std::move(exchange);
    replied = true;
  };
  boost::asio::co_spawn(io, sending(),
                        boost::asio::bind_cancellation_slot(
                            signal.slot(), [&](std::exception_ptr e) { error = std::move(e); }));
  std::thread runner([&] { io.run(); });
  ASSERT_TRUE(server.wait_for_requests(1, 5s));
  const auto cancelled_at = std::chrono::steady_clock::now();
  boost::asio::post(io, [&] { signal.emit(boost::asio::cancellation_type::terminal); });
  runner.join();

  EXPECT_LT(std::chrono::steady_clock::now() - cancelled_at, 2s);
  EXPECT_FALSE(replied);
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const boost::system::system_error& e) {
    EXPECT_EQ(e.code(), boost::asio::error::operation_aborted);
  }
  // The server sees the client hang up long before its reply is due.
  EXPECT_TRUE(server.wait_for_open_connections(0, 2s));
}

}  // namespace
}  // namespace zolt::net
