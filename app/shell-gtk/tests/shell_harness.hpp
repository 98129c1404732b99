#pragma once
// Runs a GtkShell on the test's own display with the program's own context and embedded front
// end, and lets a scenario drive the main window's page from inside the event loop.
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>
#include <zolt/app/app_config.hpp>
#include <zolt/shell/gtk_shell.hpp>

namespace zolt::shell::testing {

struct RecordedCall {
  std::string command;
  nlohmann::json args;
  std::string window;
};

class ShellHarness {
 public:
  ShellHarness();
  ~ShellHarness();

  GtkShell& shell() { return *shell_; }

  // Runs the shell; `scenario` runs inside the loop once the main page has loaded, and the loop
  // ends with code 0 when it returns (unless it asked for another exit). Answers the run's code.
  int run(std::function<void(ShellHarness&)> scenario);

  // `body` is an async function body run in the main window's page; answers what it returns, as
  // JSON, or {"thrown": text}.
  nlohmann::json page(const std::string& body);
  // Spins the loop until `done` holds or the time is up.
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));

  std::vector<RecordedCall> calls() const;
  GtkWindow* main_window() const;
  // invoke answers "echo" from a thread, fails "fail", and has no other command
  app::ShellHandlers handlers;
  int exits_seen = 0;

 private:
  WebKitWebView* main_view() const;
  void answer(app::IpcCall call);

  std::unique_ptr<GtkShell> shell_;
  app::AppContext context_;
  mutable std::mutex mutex_;
  std::vector<RecordedCall> calls_;
  std::vector<std::jthread> repliers_;
};

}  // namespace zolt::shell::testing
