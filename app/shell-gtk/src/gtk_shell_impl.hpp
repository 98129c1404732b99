#pragma once
// The shell's state on the main thread: the shared web context, the open windows by label, the
// handlers of the application, and the events emitted and not yet handed to the windows.
#include <deque>
#include <map>
#include <mutex>
#include <zolt/app/shell.hpp>
#include <zolt/shell/gtk_shell.hpp>

#include "web_window.hpp"

namespace zolt::shell {

class GtkShell::Impl final : public WindowOwner {
 public:
  Impl() = default;
  ~Impl() override;

  int run(const app::AppContext& context, app::ShellHandlers handlers);

  WebWindow* window(std::string_view label) const;
  const std::map<std::string, std::unique_ptr<WebWindow>, std::less<>>& windows() const {
    return windows_;
  }

  // Runs `work` on the main loop unless this shell is gone by then. Any thread.
  void post(std::function<void()> work);

  void emit(std::string_view event, const nlohmann::json& payload);
  void request_exit(int code);

  bool close_requested(WebWindow& window) override;
  void destroyed(WebWindow& window) override;
  void message(WebWindow& window, JSCValue* value, std::unique_ptr<ScriptReply> reply) override;
  void open_external(std::string_view url) override;

 private:
  struct Emission {
    std::string event;
    std::string envelope;
  };

  void create_web_context(const app::AppContext& context);
  void close_all_windows();
  void hand_over_emissions();
  void answer_bridge_call(WebWindow& window, std::string_view text,
                          std::unique_ptr<ScriptReply> reply);
  bool allowed(WebWindow& window, std::string_view operation) const;

  const app::AppContext* app_ = nullptr;
  app::ShellHandlers handlers_;
  WebKitWebContext* web_context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  int exit_code_ = 0;
  bool exit_requested_ = false;

  // Work posted to the loop checks this first: the loop may outlive the shell.
  std::shared_ptr<char> alive_ = std::make_shared<char>();

  std::mutex emissions_mutex_;
  std::deque<Emission> emissions_;
  bool hand_over_posted_ = false;
};

}  // namespace zolt::shell
