#pragma once
// The start-up routine run against a profile of its own: XDG folders in a temporary folder, a
// private log pipeline, an in-memory credential store, a fake clock and a fake shell. Commands
// are called through the program's command table as the shell would call them.
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <zolt/app/app_state.hpp>
#include <zolt/app/ipc_command_table.hpp>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/app/run.hpp>
#include <zolt/app/setup_services.hpp>
#include <zolt/log/filter.hpp>
#include <zolt/platform/autostart.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>
#include <zolt/vault/memory_store.hpp>

#include "fake_shell.hpp"
#include "ipc_test_support.hpp"

namespace zolt::app::testing {

class FakeAutostart final : public platform::Autostart {
 public:
  std::expected<void, std::string> enable() override { return change(true); }
  std::expected<void, std::string> disable() override { return change(false); }
  std::expected<bool, std::string> is_enabled() const override {
    if (failure) return std::unexpected(*failure);
    return enabled;
  }

  bool enabled = false;
  std::optional<std::string> failure;

 private:
  std::expected<void, std::string> change(bool on) {
    if (failure) return std::unexpected(*failure);
    enabled = on;
    return {};
  }
};

class StartedApp {
 public:
  explicit StartedApp(const std::filesystem::path& home) : home_(home) {
    env_ = {{"HOME", home.string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_STATE_HOME", (home / "state").string()}};
    states->manage(std::shared_ptr<platform::Autostart>(autostart));
    states->manage(restart);
  }

  SetupServices services() {
    return SetupServices{
        .env = [this](const char* name) -> const char* {
          auto found = env_.find(name);
          return found == env_.end() ? nullptr : found->second.c_str();
        },
        .start_logging =
            [](const std::filesystem::path& folder) {
              return log::start_logging(folder, log::Filter::defaults());
            },
        .install_crash_hook =
            [this](std::filesystem::path folder, std::string version) {
              hooks.push_back(folder.string() + " " + version);
            },
        .credentials = credentials,
        .file_encryption =
            std::shared_ptr<store::FileEncryption>(store::platform_file_encryption()),
        .clock = &clock,
        .version = "1.2.3",
    };
  }

  // Returns once the tasks the start spawned have begun.
  std::expected<void, std::string> start(bool autostart = false) {
    auto started =
        app_setup(shell, *states, runtime.get_executor(),
                  SetupCapture{.started = clock.steady_now(), .autostart = autostart}, services());
    settle();
    return started;
  }

  // One call as the shell makes it, answered once its reply is in: "ok: ..." or "error: ...".
  std::string call(const std::string& command, nlohmann::json args = nlohmann::json::object(),
                   std::string window = "main") {
    auto reply = std::make_shared<std::promise<std::string>>();
    auto answered = reply->get_future();
    IpcCall ipc{command, std::move(args), std::move(window),
                [reply](IpcReply r) { reply->set_value(shown(r)); }};
    if (!dispatcher.dispatch_command(ipc)) return "no such command";
    return answered.get();
  }

  // Moves the clock and waits until the runtime has run what that woke.
  void advance(std::chrono::milliseconds step) {
    clock.advance(step);
    settle();
  }
  void settle() {
    std::promise<void> reached;
    boost::asio::post(runtime, [&reached] { reached.set_value(); });
    reached.get_future().get();
  }

  std::shared_ptr<AppState> state() const { return states->find<AppState>(); }
  const std::map<std::string, std::string>& env() const { return env_; }

  std::filesystem::path home_;
  FakeShell shell;
  std::shared_ptr<vault::CredentialStore> credentials =
      std::make_shared<vault::MemoryCredentialStore>();
  std::shared_ptr<FakeAutostart> autostart = std::make_shared<FakeAutostart>();
  std::shared_ptr<RestartRequest> restart = std::make_shared<RestartRequest>();
  std::vector<std::string> hooks;
  boost::asio::thread_pool runtime{1};  // one thread: work runs in the order it was posted
  testkit::FakeClock clock{
      std::chrono::time_point_cast<Milliseconds>(std::chrono::system_clock::now())};
  std::shared_ptr<StateRegistry> states = std::make_shared<StateRegistry>();
  CommandDispatcher dispatcher{command_table(), runtime.get_executor(), states};

 private:
  std::map<std::string, std::string> env_;
};

}  // namespace zolt::app::testing
