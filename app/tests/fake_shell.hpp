#pragma once
// A Shell without a window toolkit: windows are labels, every operation is written down, `run`
// runs setup in place of an event loop. Work posted to the main thread either waits until the
// test runs it or runs at once, on the posting thread.
#include <algorithm>
#include <cstddef>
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

// How a FakeShell treats work posted to the main thread.
enum class PostedWork {
  queued,   // waits for run_posted(), as behind a busy event loop
  at_once,  // runs before post_to_main returns, for code that waits on the main thread's answer
};

class FakeShell final : public Shell {
 public:
  explicit FakeShell(PostedWork posted = PostedWork::queued) : posted_work_(posted) {}

  int run(const AppContext&, ShellHandlers handlers) override {
    auto done = handlers.setup();
    std::lock_guard lock(mutex_);
    setup_error_ = done ? "" : done.error();
    return done ? 0 : 1;
  }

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
    {
      std::lock_guard lock(mutex_);
      ++posted_count_;
      if (posted_work_ == PostedWork::queued) {
        posted_.push_back(std::move(work));
        return;
      }
    }
    work();
  }
  void request_exit(int code) override { note("exit " + std::to_string(code)); }

  // Runs the work queued so far, as the main thread would.
  void run_posted() {
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      work.swap(posted_);
    }
    for (auto& item : work) item();
  }
  // Every piece of work posted to the main thread so far, run or not.
  std::size_t posted_count() const {
    std::lock_guard lock(mutex_);
    return posted_count_;
  }

  // The error the last `run` got from setup; empty when setup succeeded.
  std::string setup_error() const {
    std::lock_guard lock(mutex_);
    return setup_error_;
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

  const PostedWork posted_work_;
  mutable std::mutex mutex_;
  std::set<std::string> windows_{std::string(kMainWindow)};
  std::map<std::string, std::string> failures_;
  std::vector<std::string> actions_;
  std::deque<std::function<void()>> posted_;
  std::size_t posted_count_ = 0;
  std::string setup_error_;
};

}  // namespace zolt::app::testing
