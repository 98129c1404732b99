// The loopback test bridge over real sockets, in front of a real dispatcher and the embedded
// front end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <string>
#include <thread>
#include <vector>
#include <zolt/app/app_config.hpp>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/app/test_bridge.hpp>

#include "test_bridge_client.hpp"

namespace zolt::app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::BridgeClient;
using Strings = std::vector<std::string>;

IpcReply echo(const CommandCall& call) {
  auto note = call.arg<std::string>("note");
  if (!note) return std::unexpected(note.error());
  return nlohmann::ordered_json{{"window", call.window()}, {"note", *note}};
}

Task<IpcReply> refuse(CommandCall) { co_return std::unexpected("The broker said no."); }

const std::array kTable{
    on_thread("echo", 1, {arg::text("note")}, echo),
    as_task("refuse", 1, {}, refuse),
};

// The bridge on a runtime thread of its own, calls going straight to the dispatcher.
class TestBridgeIntegration : public ::testing::Test {
 protected:
  ~TestBridgeIntegration() override {
    bridge.stop();
    work.reset();
    runner.join();
  }

  std::uint16_t port() const { return port_; }

  // The cookie the page load sets.
  std::string cookie() {
    return BridgeClient::cookie_of(client.get("/?token=" + std::string(bridge.token())));
  }

  // "<status> <body>" of one command call.
  std::string invoke(const std::string& body) {
    auto response = client.post("/invoke", cookie(), body);
    return std::to_string(response.result_int()) + " " + response.body();
  }

  boost::asio::io_context runtime;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{
      runtime.get_executor()};
  CommandDispatcher dispatcher{kTable, runtime.get_executor(),
                               std::make_shared<StateRegistry>()};
  TestBridge bridge{runtime.get_executor()};
  std::atomic<int> calls{0};
  std::thread runner{[this] { runtime.run(); }};
  std::uint16_t port_ = start();
  BridgeClient client{port_};

 private:
  std::uint16_t start() {
    auto started = bridge.start(
        [this](IpcCall call) {
          ++calls;
          if (!dispatcher.dispatch_command(call)) {
            call.reply(std::unexpected(command_not_found(call.command)));
          }
        },
        FrontEndFiles::embedded(), buildAppContext().security);
    EXPECT_TRUE(started) << started.error();
    const auto origin = bridge.origin();
    return static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
  }
};

TEST_F(TestBridgeIntegration, CallsCommandsFromTheMainWindow) {
  struct Case {
    std::string body;
    std::string expected;
  };
  const std::vector<Case> cases{
      {R"({"command":"echo","args":{"note":"hi"}})", R"(200 {"window":"main","note":"hi"})"},
      {R"({"command":"refuse"})", "422 The broker said no."},
      {R"({"command":"Echo","args":{}})", "422 Command Echo not found"},
      {R"({"command":"echo","args":{}})",
       "422 invalid args `note` for command `echo`: command echo missing required key note"},
  };
  for (const auto& c : cases) EXPECT_EQ(invoke(c.body), c.expected) << c.body;
  EXPECT_EQ(calls, 4);
}

TEST_F(TestBridgeIntegration, RefusesABodyThatIsNoCall) {
  for (const std::string body :
       {"not json", "[]", R"({"args":{}})", R"({"command":7})", R"({"command":"echo","args":[]})"}) {
    EXPECT_THAT(invoke(body), StartsWith("400 ")) << body;
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(TestBridgeIntegration, RefusesEveryRequestWithoutTheToken) {
  const std::string token(bridge.token());
  const std::string name = std::string(kTestBridgeCookie) + "-" + std::to_string(port());
  std::string wrong = token;
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  const Strings cookies{"", name + "=" + wrong, name + "=" + token.substr(1),
                        std::string(kTestBridgeCookie) + "=" + token, "other=" + token};
  for (const auto& c : cookies) {
    EXPECT_EQ(client.get("/", c).result_int(), 403u) << c;
    EXPECT_EQ(client.get(std::string(kTestBridgeScript), c).result_int(), 403u) << c;
    EXPECT_EQ(client.post("/invoke", c, R"({"command":"echo","args":{"note":"x"}})").result_int(),
              403u)
        << c;
    EXPECT_EQ(client.open_events("/events", c).status, 403u) << c;
  }
  EXPECT_EQ(client.get("/?token=" + wrong).result_int(), 403u);
  EXPECT_EQ(client.get("/?token=").result_int(), 403u);
  EXPECT_EQ(calls, 0);
  // The right cookie opens everything.
  EXPECT_EQ(client.get("/", name + "=" + token).result_int(), 200u);
  EXPECT_EQ(client.open_events("/events", "a=b; " + name + "=" + token).status, 101u);
}

TEST_F(TestBridgeIntegration, ServesThePageWithItsOwnOriginAndTheBridgeScriptFirst) {
  auto page = client.get("/?token=" + std::string(bridge.token()));
  ASSERT_EQ(page.result_int(), 200u);
  EXPECT_EQ(page[boost::beast::http::field::content_type], "text/html");
  EXPECT_THAT(std::string(page[boost::beast::http::field::set_cookie]),
              HasSubstr("; Path=/; HttpOnly; SameSite=Strict"));
  const std::string policy(page["Content-Security-Policy"]);
  const std::string origin = bridge.origin();
  EXPECT_THAT(policy, HasSubstr("; connect-src zolt-ipc: http://zolt-ipc.localhost " + origin +
                                " ws://127.0.0.1:" + std::to_string(port()) + ";"));
  EXPECT_THAT(policy, HasSubstr("script-src 'self' 'sha256-"));
  const auto& body = page.body();
  const auto bridge_tag = body.find("<script src=\"/zolt-test-bridge.js\"></script>");
  ASSERT_NE(bridge_tag, std::string::npos);
  EXPECT_EQ(body.find("<script"), bridge_tag);

  const std::string cookie = BridgeClient::cookie_of(page);
  auto script = client.get(std::string(kTestBridgeScript), cookie);
  EXPECT_EQ(script[boost::beast::http::field::content_type], "text/javascript");
  EXPECT_THAT(script.body(), HasSubstr("globalThis.__ZOLT_BRIDGE__ = {"));
  EXPECT_THAT(script.body(), HasSubstr("response.status === 422"));
  // Other files as the shell serves them: no policy, no cookie again.
  auto settings = client.get("/settings", cookie);
  EXPECT_EQ(settings.result_int(), 200u);
  EXPECT_THAT(settings.body(), HasSubstr("zolt-test-bridge.js"));
  const auto keys = FrontEndFiles::embedded().keys();
  const auto script_file = std::ranges::find_if(
      keys, [](const EmbeddedFile& f) { return f.key.ends_with(".js"); });
  ASSERT_NE(script_file, keys.end());
  const std::string key(script_file->key);
  auto file = client.get(key, cookie);
  EXPECT_EQ(file.result_int(), 200u) << key;
  EXPECT_EQ(file.count("Content-Security-Policy"), 0u);
  EXPECT_EQ(file.count(boost::beast::http::field::set_cookie), 0u);
  EXPECT_EQ(file.body(), FrontEndFiles::embedded().get(key));
}

TEST_F(TestBridgeIntegration, EveryEventSocketGetsEveryEventInOneOrder) {
  const auto c = cookie();
  bridge.emit("before", nullptr);  // no socket yet: goes nowhere
  auto first = client.open_events("/events", c);
  auto second = client.open_events("/events", c);
  ASSERT_EQ(first.status, 101u);
  ASSERT_EQ(second.status, 101u);

  constexpr int kEach = 200;
  auto emit_from = [this](std::string event) {
    return std::thread([this, event] {
      for (int i = 0; i < kEach; ++i) bridge.emit(event, {{"n", i}});
    });
  };
  auto a = emit_from("a");
  auto b = emit_from("b");
  a.join();
  b.join();

  const auto got = client.read(*first.events, 2 * kEach);
  EXPECT_EQ(client.read(*second.events, 2 * kEach), got);
  EXPECT_EQ(got.front().substr(0, 10), R"({"event":")");
  for (const std::string event : {"a", "b"}) {
    Strings of_event;
    Strings expected;
    for (const auto& message : got) {
      if (message.starts_with(R"({"event":")" + event)) of_event.push_back(message);
    }
    for (int i = 0; i < kEach; ++i) {
      expected.push_back(R"({"event":")" + event + R"(","payload":{"n":)" + std::to_string(i) +
                         "}}");
    }
    EXPECT_EQ(of_event, expected) << event;
  }
}

TEST_F(TestBridgeIntegration, StopClosesTheEventSocketsAndThePort) {
  const auto c = cookie();
  auto events = client.open_events("/events", c);
  ASSERT_EQ(events.status, 101u);
  bridge.stop();
  EXPECT_THROW(client.read(*events.events, 1), boost::system::system_error);
  EXPECT_THROW(client.get("/", c), boost::system::system_error);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace zolt::app
