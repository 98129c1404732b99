#pragma once
// The test switch and the shell that carries the loopback test bridge. With the environment
// variable ZOLT_TEST_BRIDGE set to a file path, the program starts a TestBridge once its setup
// has succeeded and writes the bridge's URL (token included) to that file; a test waits for the
// file, then opens the URL in a browser. Without the variable nothing listens.
//
//   auto bridged = maybe_start_test_bridge(desktop_shell, runtime.get_executor());
//   Shell& shell = bridged ? *bridged : desktop_shell;  // run, setup and commands use `shell`
#include <boost/asio/any_io_executor.hpp>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/app/shell.hpp>
#include <zolt/app/test_bridge.hpp>

namespace zolt::app {

inline constexpr std::string_view kTestBridgeSwitch = "ZOLT_TEST_BRIDGE";

// The URL file named by the switch's value; nothing when it is unset or empty, the default.
std::optional<std::filesystem::path> test_bridge_url_file(const char* switch_value);

// Writes `url` to `file` readable by its owner only, whole or not at all: a reader never sees
// a part of it.
std::expected<void, std::string> write_test_bridge_url(const std::filesystem::path& file,
                                                       std::string_view url);

// Forwards everything to the inner shell. Emitted events also go to the bridge's event
// sockets, so the application emits once and both the window and a test page get it. `run`
// starts the bridge right after the application's setup, with the same invoke handler, which
// it calls on the main thread as the inner shell would.
class ShellWithTestBridge : public Shell {
 public:
  // `inner` must outlive this shell.
  ShellWithTestBridge(Shell& inner, boost::asio::any_io_executor runtime,
                      std::filesystem::path url_file);

  int run(const AppContext& context, ShellHandlers handlers) override;

  std::vector<std::string> window_labels() const override;
  bool has_window(std::string_view label) const override;
  ShellResult unminimize(std::string_view label) override;
  ShellResult show(std::string_view label) override;
  ShellResult hide(std::string_view label) override;
  ShellResult focus(std::string_view label) override;
  ShellResult set_fullscreen(std::string_view label, bool on) override;
  void emit(std::string_view event, nlohmann::json payload) override;
  ShellResult open_url(std::string_view url) override;
  ShellResult open_path(std::string_view path) override;
  void post_to_main(std::function<void()> work) override;
  void request_exit(int code) override;

  const TestBridge& bridge() const { return bridge_; }

 private:
  std::expected<void, std::string> start_bridge(const AppContext& context,
                                                TestBridge::InvokeHandler invoke);

  Shell& inner_;
  std::filesystem::path url_file_;
  TestBridge bridge_;  // stops before anything above goes
};

// A ShellWithTestBridge around `shell` when the test switch is set, to be used in its place;
// nullptr otherwise.
std::unique_ptr<ShellWithTestBridge> maybe_start_test_bridge(Shell& shell,
                                                             boost::asio::any_io_executor runtime);

}  // namespace zolt::app
