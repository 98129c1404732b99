// The test switch, and the shell decorator that starts the bridge after setup and carries events
// to both the window and the bridge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <zolt/app/app_config.hpp>
#include <zolt/app/test_bridge_shell.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "fake_shell.hpp"
#include "test_bridge_client.hpp"

namespace zolt::app {
namespace {

using testing::BridgeClient;
using testing::FakeShell;
using testing::PostedWork;
using Strings = std::vector<std::string>;

TEST(TestBridgeSwitch, IsOffUnlessItNamesAFile) {
  EXPECT_EQ(test_bridge_url_file(nullptr), std::nullopt);
  EXPECT_EQ(test_bridge_url_file(""), std::nullopt);
  EXPECT_EQ(test_bridge_url_file("run/bridge-url"), std::filesystem::path("run/bridge-url"));
}

TEST(TestBridgeSwitch, WritesTheUrlForItsOwnerOnly) {
  testkit::TempDir dir;
  ASSERT_TRUE(write_test_bridge_url(dir / "url", "http://127.0.0.1:1/?token=ab"));
  std::ifstream in(dir / "url");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "http://127.0.0.1:1/?token=ab\n");
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(dir / "url").permissions() & perms::all,
            perms::owner_read | perms::owner_write);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  auto refused = write_test_bridge_url(dir / "missing" / "url", "x");
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error(), ::testing::StartsWith("cannot write the test bridge's address to "));
}

class TestBridgeShellIntegration : public ::testing::Test {
 protected:
  ~TestBridgeShellIntegration() override {
    work.reset();
    runtime.stop();
    runner.join();
  }

  ShellHandlers handlers(std::function<std::expected<void, std::string>()> setup) {
    ShellHandlers h;
    h.setup = std::move(setup);
    h.invoke = [this](IpcCall call) {
      invoked.push_back(call.command + " from " + call.window);
      call.reply(nlohmann::ordered_json{{"posted", inner.posted_count()}});
    };
    return h;
  }

  std::string url_file_text() {
    std::ifstream in(dir / "url");
    std::string url;
    std::getline(in, url);
    return url;
  }

  boost::asio::io_context runtime;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{
      runtime.get_executor()};
  std::thread runner{[this] { runtime.run(); }};
  testkit::TempDir dir;
  FakeShell inner{PostedWork::at_once};
  ShellWithTestBridge shell{inner, runtime.get_executor(), dir / "url"};
  AppContext context = buildAppContext();
  Strings invoked;
};

TEST_F(TestBridgeShellIntegration, StartsAfterSetupAndCarriesCallsAndEvents) {
  bool set_up = false;
  shell.emit("early", 1);  // before the bridge runs: the window only
  EXPECT_EQ(shell.run(context, handlers([&]() -> std::expected<void, std::string> {
              set_up = true;
              EXPECT_FALSE(std::filesystem::exists(dir / "url"));
              return {};
            })),
            0);
  EXPECT_TRUE(set_up);
  const auto url = shell.bridge().url();
  ASSERT_FALSE(url.empty());
  EXPECT_EQ(url_file_text(), url);

  BridgeClient client(std::stoi(url.substr(url.rfind(':') + 1)));
  const auto cookie = BridgeClient::cookie_of(client.get(url.substr(url.find('/', 7))));
  auto opened = client.open_events("/events", cookie);
  ASSERT_EQ(opened.status, 101u);
  shell.emit("late", {{"n", 2}});
  EXPECT_EQ(client.read(*opened.events, 1), Strings{R"({"event":"late","payload":{"n":2}})"});

  auto reply = client.post("/invoke", cookie, R"({"command":"app_info"})");
  EXPECT_EQ(reply.body(), R"({"posted":1})");  // handled as work posted to the main thread
  EXPECT_EQ(invoked, Strings{"app_info from main"});
  EXPECT_EQ(inner.actions(), (Strings{"emit early 1", "emit late {\"n\":2}"}));

  // Everything else reaches the inner shell as it is.
  EXPECT_TRUE(shell.has_window("main"));
  EXPECT_TRUE(shell.focus("main"));
  shell.request_exit(3);
  EXPECT_EQ(inner.actions().back(), "exit 3");
}

TEST_F(TestBridgeShellIntegration, AFailedSetupStartsNothing) {
  EXPECT_EQ(shell.run(context, handlers([]() -> std::expected<void, std::string> {
              return std::unexpected(std::string("no database"));
            })),
            1);
  EXPECT_EQ(inner.setup_error(), "no database");
  EXPECT_EQ(shell.bridge().url(), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "url"));
}

}  // namespace
}  // namespace zolt::app
