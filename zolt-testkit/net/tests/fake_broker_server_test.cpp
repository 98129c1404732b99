#include <gtest/gtest.h>

#include <zolt/net/http_client.hpp>
#include <zolt/testkit/fake_broker_server.hpp>
#include <zolt/testkit/run_task.hpp>

namespace zolt::testkit {
namespace {

using namespace std::chrono_literals;

net::HttpResult send(const net::HttpClient& client, net::HttpRequest request) {
  return run_task(client.send(std::move(request)));
}

TEST(FakeBrokerServerIntegration, AnswersQueuedRepliesFirstThenTheStandingOneAndRecordsRequests) {
  FakeBrokerServer server;
  server.on("POST", "/orders", ScriptedReply{.status = 200, .body = "standing"});
  server.on_once("POST", "/orders", ScriptedReply{.status = 429, .body = "first"});
  server.on_once("POST", "/orders", ScriptedReply{.status = 503, .body = "second"});
  const net::HttpClient client;
  const net::HttpRequest order{.method = "POST",
                               .url = server.base_url() + "/orders?tag=t1",
                               .headers = {{"X-Api-Key", "k"}},
                               .body = "{\"qty\":1}"};

  struct Want {
    std::uint16_t status;
    const char* body;
  };
  for (const auto& [status, body] :
       {Want{429, "first"}, Want{503, "second"}, Want{200, "standing"}, Want{200, "standing"}}) {
    auto reply = send(client, order);
    ASSERT_TRUE(reply) << reply.error().message;
    EXPECT_EQ(reply->status, status);
    EXPECT_EQ(reply->body, body);
  }
  auto unscripted = send(client, {.url = server.base_url() + "/orders"});
  ASSERT_TRUE(unscripted);
  EXPECT_EQ(unscripted->status, 404);
  EXPECT_EQ(unscripted->body, "");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/orders");
  EXPECT_EQ(requests[0].query, "tag=t1");
  EXPECT_EQ(requests[0].header("x-api-key"), "k");
  EXPECT_EQ(requests[0].body, "{\"qty\":1}");
  EXPECT_EQ(requests[4].method, "GET");
  EXPECT_EQ(requests[4].query, "");
}

}  // namespace
}  // namespace zolt::testkit
