#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <mutex>
#include <vector>
#include <zolt/broker/recorded_request.hpp>
#include <zolt/testkit/fake_broker_server.hpp>
#include <zolt/testkit/run_task.hpp>

namespace zolt::broker {
namespace {

using namespace std::chrono_literals;
using testkit::ScriptedReply;

class RecordedRequestIntegration : public ::testing::Test {
 protected:
  BrokerResult<net::HttpReply> send(net::HttpRequest request, bool mutating,
                                    bool with_recorder = true) {
    ApiCallRecorder recorder;
    if (with_recorder) {
      recorder = [this](ApiCallRecord record) {
        std::lock_guard lock(mutex);
        records.push_back(std::move(record));
      };
    }
    return testkit::run_task(send_recorded_request(client, recorder, std::move(request), mutating));
  }

  std::vector<ApiCallRecord> taken() {
    std::lock_guard lock(mutex);
    return std::exchange(records, {});
  }

  testkit::FakeBrokerServer server;
  net::HttpClient client = http_client_new();
  std::mutex mutex;
  std::vector<ApiCallRecord> records;
};

TEST_F(RecordedRequestIntegration, ReturnsRepliesOfAnyStatusAndRecordsThePathAlone) {
  server.on("GET", "/v2/funds", ScriptedReply{.status = 200, .body = "{}", .delay = 30ms});
  server.on("POST", "/v2/orders", ScriptedReply{.status = 500, .body = "down"});
  struct Case {
    const char* method;
    const char* target;
    bool mutating;
    std::uint16_t status;
    std::uint64_t least_latency_ms;
  };
  for (const auto& [method, target, mutating, status, least_latency_ms] :
       {Case{"GET", "/v2/funds?segment=eq&api_key=s", false, 200, 30},
        Case{"POST", "/v2/orders", true, 500, 0}}) {
    SCOPED_TRACE(target);
    auto reply = send({.method = method, .url = server.base_url() + target}, mutating);
    ASSERT_TRUE(reply) << reply.error().text();
    EXPECT_EQ(reply->status, status);
    const auto records = taken();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, method);
    EXPECT_EQ(records[0].path, std::string(target).substr(0, std::string(target).find('?')));
    EXPECT_EQ(records[0].status, status);
    EXPECT_EQ(records[0].error, std::nullopt);
    EXPECT_GE(records[0].latency_ms, least_latency_ms);
    EXPECT_EQ(server.requests().back().header("User-Agent"), kBrokerUserAgent);
  }
}

TEST_F(RecordedRequestIntegration, ClassifiesTransportFailuresByHowFarTheyGotAndMutating) {
  server.on("POST", "/orders", ScriptedReply{.drop_connection = true});
  server.on("POST", "/slow", ScriptedReply{.delay = 5s});
  boost::asio::io_context io;
  const auto refused_port =
      boost::asio::ip::tcp::acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0})
          .local_endpoint()
          .port();
  const auto refused = fmt::format("http://127.0.0.1:{}/orders?token=s3cret", refused_port);
  struct Case {
    const char* name;
    net::HttpRequest request;
    BrokerErrorKind read;
    BrokerErrorKind order;
  };
  for (const auto& [name, request, read, order] : {
           Case{"connection refused",
                {.method = "POST", .url = refused},
                BrokerErrorKind::Unreachable,
                BrokerErrorKind::Unreachable},
           Case{"dropped after the request was read",
                {.method = "POST", .url = server.base_url() + "/orders?tag=t1"},
                BrokerErrorKind::Unreachable,
                BrokerErrorKind::OutcomeUnknown},
           Case{"no answer within the request time-out",
                {.method = "POST", .url = server.base_url() + "/slow", .timeout = 200ms},
                BrokerErrorKind::Unreachable,
                BrokerErrorKind::OutcomeUnknown},
       }) {
    for (const bool mutating : {false, true}) {
      SCOPED_TRACE(fmt::format("{}, mutating={}", name, mutating));
      auto result = send(request, mutating);
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().kind, mutating ? order : read) << result.error().text();
      // The query, and with it any key in it, is gone from the text.
      // A word cut at its "?" loses the closing parenthesis after the query too.
      const auto cut_at = request.url.find('?');
      const auto cut_url =
          request.url.substr(0, cut_at) + (cut_at == std::string::npos ? ")" : " ");
      EXPECT_NE(result.error().detail.find("for url (" + cut_url), std::string::npos)
          << result.error().detail;
      EXPECT_EQ(result.error().detail.find('?'), std::string::npos) << result.error().detail;
      const auto records = taken();
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].status, std::nullopt);
      EXPECT_EQ(records[0].error, result.error().detail);
    }
  }
}

TEST_F(RecordedRequestIntegration, AnUnbuildableRequestIsUnreachableAndNeitherSentNorRecorded) {
  for (const bool mutating : {false, true}) {
    auto result = send({.method = "POST", .url = "http://127.0.0.1:1/a b"}, mutating);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, BrokerErrorKind::Unreachable) << mutating;
    EXPECT_TRUE(taken().empty());
  }
}

TEST_F(RecordedRequestIntegration, WithoutARecorderItSendsAndClassifiesAlike) {
  server.on("PUT", "/orders/1", ScriptedReply{.drop_connection = true});
  auto result = send({.method = "PUT", .url = server.base_url() + "/orders/1"}, true, false);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, BrokerErrorKind::OutcomeUnknown);
  EXPECT_TRUE(taken().empty());
}

// A kept-alive connection that dies under an order: the order must not go out a second time.
TEST_F(RecordedRequestIntegration, AMutatingCallReachesTheBrokerAtMostOnce) {
  server.on("GET", "/profile", ScriptedReply{.body = "{}"});
  server.on("POST", "/orders", ScriptedReply{.drop_connection = true});
  ASSERT_TRUE(send({.url = server.base_url() + "/profile"}, false));
  auto result = send({.method = "POST", .url = server.base_url() + "/orders"}, true);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, BrokerErrorKind::OutcomeUnknown);
  const auto requests = server.requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const auto& r) { return r.method == "POST"; }),
            1);
}

}  // namespace
}  // namespace zolt::broker
