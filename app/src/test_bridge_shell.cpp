#include <cstdlib>
#include <fstream>
#include <system_error>
#include <zolt/app/test_bridge_shell.hpp>
#include <zolt/log/log.hpp>

namespace zolt::app {

std::optional<std::filesystem::path> test_bridge_url_file(const char* switch_value) {
  if (switch_value == nullptr || *switch_value == '\0') return std::nullopt;
  return std::filesystem::path(switch_value);
}

std::expected<void, std::string> write_test_bridge_url(const std::filesystem::path& file,
                                                       std::string_view url) {
  namespace fs = std::filesystem;
  auto partial = file;
  partial += ".partial";
  const auto failed = [&](std::string_view what) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return std::unexpected("cannot write the test bridge's address to " + file.string() + ": " +
                           std::string(what));
  };
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  std::error_code error;
  // The address carries the run's token: owner only, before it is written.
  fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, error);
  if (!out || error) return failed(error ? error.message() : "cannot create the file");
  out << url << '\n';
  out.close();
  if (!out) return failed("write failed");
  fs::rename(partial, file, error);
  if (error) return failed(error.message());
  return {};
}

ShellWithTestBridge::ShellWithTestBridge(Shell& inner, boost::asio::any_io_executor runtime,
                                         std::filesystem::path url_file)
    : inner_(inner), url_file_(std::move(url_file)), bridge_(std::move(runtime)) {}

int ShellWithTestBridge::run(const AppContext& context, ShellHandlers handlers) {
  handlers.setup = [this, &context, setup = std::move(handlers.setup),
                    invoke = handlers.invoke]() -> std::expected<void, std::string> {
    if (setup) {
      auto done = setup();
      if (!done) return done;
    }
    return start_bridge(context, invoke);
  };
  return inner_.run(context, std::move(handlers));
}

std::expected<void, std::string> ShellWithTestBridge::start_bridge(
    const AppContext& context, TestBridge::InvokeHandler invoke) {
  // Calls reach the application on the main thread, as the inner shell delivers its own.
  auto on_main = [this, invoke = std::move(invoke)](IpcCall call) {
    inner_.post_to_main([invoke, call = std::move(call)]() mutable { invoke(std::move(call)); });
  };
  auto started = bridge_.start(std::move(on_main), context.files, context.security);
  if (!started) return started;
  log::warn("zolt_app_lib::test_bridge", "loopback test bridge listening",
            log::kv("origin", bridge_.origin()));
  return write_test_bridge_url(url_file_, bridge_.url());
}

std::vector<std::string> ShellWithTestBridge::window_labels() const {
  return inner_.window_labels();
}

bool ShellWithTestBridge::has_window(std::string_view label) const {
  return inner_.has_window(label);
}

ShellResult ShellWithTestBridge::unminimize(std::string_view label) {
  return inner_.unminimize(label);
}

ShellResult ShellWithTestBridge::show(std::string_view label) { return inner_.show(label); }

ShellResult ShellWithTestBridge::hide(std::string_view label) { return inner_.hide(label); }

ShellResult ShellWithTestBridge::focus(std::string_view label) { return inner_.focus(label); }

ShellResult ShellWithTestBridge::set_fullscreen(std::string_view label, bool on) {
  return inner_.set_fullscreen(label, on);
}

void ShellWithTestBridge::emit(std::string_view event, nlohmann::json payload) {
  bridge_.emit(event, payload);
  inner_.emit(event, std::move(payload));
}

ShellResult ShellWithTestBridge::open_url(std::string_view url) { return inner_.open_url(url); }

ShellResult ShellWithTestBridge::open_path(std::string_view path) {
  return inner_.open_path(path);
}

void ShellWithTestBridge::post_to_main(std::function<void()> work) {
  inner_.post_to_main(std::move(work));
}

void ShellWithTestBridge::request_exit(int code) { inner_.request_exit(code); }

std::unique_ptr<ShellWithTestBridge> maybe_start_test_bridge(
    Shell& shell, boost::asio::any_io_executor runtime) {
  auto url_file = test_bridge_url_file(std::getenv(std::string(kTestBridgeSwitch).c_str()));
  if (!url_file) return nullptr;
  return std::make_unique<ShellWithTestBridge>(shell, std::move(runtime), std::move(*url_file));
}

}  // namespace zolt::app
