#pragma once
// A Shell without a window toolkit: windows are labels, every operation is written down, work
// posted to the main thread waits until the test runs it.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <zolt/app/shell.hpp>

namespace zolt::app::testing {

class FakeShell final : public Shell {
 public:
  explicit FakeShell(std::vector<std::string> labels = {std::string(kMainWindow)}) {
    for (auto& label : labels) windows_.insert(std::move(label));
  }

  int run(const AppContext&, ShellHandlers) override { return 0; }

  std::vector<std::string> window_labels() const override {
    std::lock_guard lock(mutex_);
    return {windows_.rbegin(), windows_.rend()};  // not in order, as a toolkit may list them
  }
  bool has_window(std::string_view label) const override {
    std::lock_guard lock(mutex_);
    return windows_.contains(std::string(label));
  }
  ShellResult unminimize(std::string_view label) override { return act("unminimize", label); }
  ShellResult show(std::string_view label) override { return act("show", label); }
  ShellResult hide(std::string_view label) override { return act("hide", label); }
  ShellResult focus(std::string_view label) override { return act("focus", label); }
  ShellResult set_fullscreen(std::string_view label, bool on) override {
    return act(on ? "fullscreen" : "windowed", label);
  }

  void emit(std::string_view event, nlohmann::json payload) override {
    note("emit " + std::string(event) + " " + payload.dump());
  }
  ShellResult open_url(std::string_view url) override { return act("open_url", url); }
  ShellResult open_path(std::string_view path) override { return act("open_path", path); }

  void post_to_main(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
  }
  void request_exit(int code) override { note("exit " + std::to_string(code)); }

  // Runs the work posted so far, as the main thread would.
  void run_posted() {
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      work.swap(posted_);
    }
    for (auto& item : work) item();
  }

  void open_window(std::string label) {
    std::lock_guard lock(mutex_);
    windows_.insert(std::move(label));
  }
  void close_window(const std::string& label) {
    std::lock_guard lock(mutex_);
    windows_.erase(label);
  }
  // The operation ("focus", "open_url", ...) fails with `error` from now on.
  void fail(std::string operation, std::string error) {
    std::lock_guard lock(mutex_);
    failures_[std::move(operation)] = std::move(error);
  }

  // "focus main", "open_url https://...", in the order they were asked for.
  std::vector<std::string> actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
  }
  void clear_actions() {
    std::lock_guard lock(mutex_);
    actions_.clear();
  }

 private:
  ShellResult act(const std::string& operation, std::string_view target) {
    note(operation + " " + std::string(target));
    std::lock_guard lock(mutex_);
    if (auto failure = failures_.find(operation); failure != failures_.end()) {
      return std::unexpected(failure->second);
    }
    return {};
  }
  void note(std::string action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }

  mutable std::mutex mutex_;
  std::set<std::string> windows_;
  std::map<std::string, std::string> failures_;
  std::vector<std::string> actions_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace zolt::app::testing
