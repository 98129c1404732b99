#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <zolt/net/http_client.hpp>
#include <zolt/testkit/fake_broker_server.hpp>
#include <zolt/testkit/run_task.hpp>

namespace zolt::net {
namespace {

using namespace std::chrono_literals;
using testkit::FakeBrokerServer;
using testkit::ScriptedReply;

HttpResult send(const HttpClient& client, HttpRequest request) {
  return testkit::run_task(client.send(std::move(request)));
}

std::string gzip(const std::string& text) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY),
            Z_OK);
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(HttpClientIntegration, SendsEachMethodWithHeadersAndBodyAndReadsTheWholeReply) {
  FakeBrokerServer server;
  const HttpClient client(HttpClientOptions{.user_agent = "Zolt/0.2.5"});
  for (const std::string method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
    SCOPED_TRACE(method);
    server.on(method, "/orders/7",
              ScriptedReply{.status = 201,
                            .headers = {{"X-Request-Id", method + "-1"}},
                            .body = "{\"ok\":\"" + method + "\"}"});
    const std::string body = method == "GET" ? "" : "qty=1&side=BUY";
    auto result = send(client, {.method = method,
                                .url = server.base_url() + "/orders/7?tag=a%20b&x=1",
                                .headers = {{"Authorization", "token k:s"}},
                                .body = body});
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->status, 201);
    EXPECT_EQ(result->header("x-request-id"), method + "-1");
    EXPECT_EQ(result->body, "{\"ok\":\"" + method + "\"}");

    const auto received = server.requests().back();
    EXPECT_EQ(received.method, method);
    EXPECT_EQ(received.path, "/orders/7");
    EXPECT_EQ(received.query, "tag=a%20b&x=1");
    EXPECT_EQ(received.header("Authorization"), "token k:s");
    EXPECT_EQ(received.header("User-Agent"), "Zolt/0.2.5");
    EXPECT_EQ(received.body, body);
  }
}

TEST(HttpClientIntegration, LatencyRunsToTheReplyHead) {
  FakeBrokerServer server;
  server.on("GET", "/slow", ScriptedReply{.body = "late", .delay = 150ms});
  auto result = send(HttpClient(), {.url = server.base_url() + "/slow"});
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_GE(result->latency, 150ms);
  EXPECT_LT(result->latency, 5s);
}

TEST(HttpClientIntegration, DecodesCompressedRepliesItOffered) {
  FakeBrokerServer server;
  const std::string text(4000, 'x');
  server.on("GET", "/master",
            ScriptedReply{.headers = {{"Content-Encoding", "gzip"}}, .body = gzip(text)});
  auto result = send(HttpClient(HttpClientOptions{.accept_encoding = "gzip"}),
                     {.url = server.base_url() + "/master"});
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(result->body, text);
  EXPECT_EQ(server.requests().back().header("Accept-Encoding"), "gzip");
}

TEST(HttpClientIntegration, FollowsRedirectsAndReportsTheFinalReply) {
  FakeBrokerServer server;
  server.on("GET", "/old", ScriptedReply{.status = 302, .headers = {{"Location", "/new"}}});
  server.on("GET", "/new", ScriptedReply{.headers = {{"X-Final", "yes"}}, .body = "moved"});
  auto result = send(HttpClient(), {.url = server.base_url() + "/old"});
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "moved");
  EXPECT_EQ(result->header("X-Final"), "yes");
  EXPECT_FALSE(result->header("Location"));
}

TEST(HttpClientIntegration, ReachesHttpsWithTheTestAuthorityAndRefusesUnknownCertificates) {
  const auto identity = testkit::make_test_tls_identity();
  FakeBrokerServer server(testkit::FakeBrokerServerOptions{.tls = identity});
  server.on("GET", "/profile", ScriptedReply{.body = "secure"});
  const HttpRequest request{.url = server.base_url() + "/profile"};

  auto trusted = send(HttpClient(HttpClientOptions{.test_ca_pem = identity.ca_pem}), request);
  ASSERT_TRUE(trusted) << trusted.error().message;
  EXPECT_EQ(trusted->body, "secure");

  struct Case {
    const char* name;
    HttpClientOptions options;
  };
  for (const auto& [name, options] :
       {Case{"system roots", {}},
        Case{"another authority", {.test_ca_pem = testkit::make_test_tls_identity().ca_pem}}}) {
    SCOPED_TRACE(name);
    auto refused = send(HttpClient(options), request);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().phase, HttpErrorPhase::Connect) << refused.error().message;
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

// Restores one environment variable on the way out.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HttpClientIntegration, TakesTheProxyFromTheEnvironment) {
  FakeBrokerServer proxy;
  proxy.on("GET", "http://broker.invalid/quote", ScriptedReply{.body = "via proxy"});
  ScopedEnv env("http_proxy", proxy.base_url());
  auto result = send(HttpClient(), {.url = "http://broker.invalid/quote"});
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(result->body, "via proxy");
}

TEST(UrlPath, IsThePathAlone) {
  struct Case {
    const char* url;
    std::optional<std::string> path;
  };
  for (const auto& [url, path] : {
           Case{"https://api.broker.in:8443/orders/regular?tag=x#top", "/orders/regular"},
           Case{"http://127.0.0.1", "/"},
           Case{"http://h/a%20b/", "/a%20b/"},
           Case{"no scheme here", std::nullopt},
       }) {
    EXPECT_EQ(url_path(url), path) << url;
  }
}

}  // namespace
}  // namespace zolt::net
