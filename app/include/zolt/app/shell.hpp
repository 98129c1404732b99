#pragma once
// The desktop web-view shell as the application uses it: windows found by label, events to the
// front end, the link and folder opener, the exit request, and the one event loop that runs
// setup. The Linux implementation sits on GTK 3 and WebKitGTK; tests use a fake.
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/app/app_config.hpp>
#include <zolt/app/ipc_call.hpp>

namespace zolt::app {

inline constexpr std::string_view kMainWindow = "main";

// An operation's failure as the shell words it; commands return the text as their error.
using ShellResult = std::expected<void, std::string>;

// Everything the event loop calls back into the application; set before `run`.
struct ShellHandlers {
  // Each front-end call, with the calling window's label. The handler answers through
  // `call.reply` exactly once, from any thread.
  std::function<void(IpcCall call)> invoke;
  // A close request of a window; true cancels the close.
  std::function<bool(std::string_view label)> close_requested;
  // Called on the main thread after the windows of the context exist and before the loop
  // delivers anything else; an error stops the program with its text.
  std::function<std::expected<void, std::string>()> setup;
  // The loop's final exit event, on the main thread, before the process ends.
  std::function<void()> exiting;
};

class Shell {
 public:
  virtual ~Shell() = default;

  // Creates the context's windows, runs `handlers.setup` and then the event loop until an exit
  // is requested; answers the exit code.
  virtual int run(const AppContext& context, ShellHandlers handlers) = 0;

  // Window operations, from the main thread. A label with no open window fails.
  virtual std::vector<std::string> window_labels() const = 0;
  virtual bool has_window(std::string_view label) const = 0;
  virtual ShellResult unminimize(std::string_view label) = 0;
  virtual ShellResult show(std::string_view label) = 0;
  virtual ShellResult hide(std::string_view label) = 0;
  virtual ShellResult focus(std::string_view label) = 0;
  virtual ShellResult set_fullscreen(std::string_view label, bool on) = 0;

  // Delivers a named event to every window that listens for it, in the order emitted. Any
  // thread.
  virtual void emit(std::string_view event, nlohmann::json payload) = 0;

  // Opens a web address in the default browser, or a local path with its default program.
  virtual ShellResult open_url(std::string_view url) = 0;
  virtual ShellResult open_path(std::string_view path) = 0;

  // Runs `work` on the main thread, soon. Any thread.
  virtual void post_to_main(std::function<void()> work) = 0;

  // Ends the event loop with this exit code. Any thread.
  virtual void request_exit(int code) = 0;
};

}  // namespace zolt::app
