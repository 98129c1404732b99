// The test switch, and the shell decorator that starts the bridge after setup and carries events
// to both the window and the bridge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <zolt/app/app_config.hpp>
#include <zolt/app/test_bridge_shell.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "test_bridge_client.hpp"

namespace zolt::app {
namespace {

using testing::BridgeClient;
using Strings = std::vector<std::string>;

// Runs setup in place of an event loop and records what reaches it. Work for the main thread
// runs at once, on the posting thread.
class RecordingShell : public Shell {
 public:
  int run(const AppContext&, ShellHandlers handlers) override {
    auto done = handlers.setup();
    setup_error = done ? "" : done.error();
    return done ? 0 : 1;
  }
  std::vector<std::string> window_labels() const override { return {"main"}; }
  bool has_window(std::string_view label) const override { return label == kMainWindow; }
  ShellResult unminimize(std::string_view label) override { return noted("unminimize", label); }
  ShellResult show(std::string_view label) override { return noted("show", label); }
  ShellResult hide(std::string_view label) override { return noted("hide", label); }
  ShellResult focus(std::string_view label) override { return noted("focus", label); }
  ShellResult set_fullscreen(std::string_view label, bool on) override {
    return noted(on ? "fullscreen" : "windowed", label);
  }
  void emit(std::string_view event, nlohmann::json payload) override {
    noted("emit", std::string(event) + " " + payload.dump());
  }
  ShellResult open_url(std::string_view url) override { return noted("open_url", url); }
  ShellResult open_path(std::string_view path) override { return noted("open_path", path); }
  void post_to_main(std::function<void()> work) override {
    noted("post_to_main", "");
    work();
  }
  void request_exit(int code) override { noted("exit", std::to_string(code)); }

  Strings got() {
    std::scoped_lock lock(mutex_);
    return got_;
  }
  std::string setup_error;

 private:
  ShellResult noted(std::string_view what, std::string_view detail) {
    std::scoped_lock lock(mutex_);
    got_.push_back(std::string(what) + " " + std::string(detail));
    return {};
  }
  std::mutex mutex_;
  Strings got_;
};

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
      call.reply(nlohmann::ordered_json{{"shell", inner.got().size()}});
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
  RecordingShell inner;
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
  EXPECT_EQ(reply.body(), R"({"shell":3})");
  EXPECT_EQ(invoked, Strings{"app_info from main"});
  EXPECT_EQ(inner.got(), (Strings{"emit early 1", "emit late {\"n\":2}", "post_to_main "}));

  // Everything else reaches the inner shell as it is.
  EXPECT_TRUE(shell.has_window("main"));
  EXPECT_TRUE(shell.focus("main"));
  shell.request_exit(3);
  EXPECT_EQ(inner.got().back(), "exit 3");
}

TEST_F(TestBridgeShellIntegration, AFailedSetupStartsNothing) {
  EXPECT_EQ(shell.run(context, handlers([]() -> std::expected<void, std::string> {
              return std::unexpected(std::string("no database"));
            })),
            1);
  EXPECT_EQ(inner.setup_error, "no database");
  EXPECT_EQ(shell.bridge().url(), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "url"));
}

}  // namespace
}  // namespace zolt::app
