#pragma once
// The desktop shell on Linux: GTK 3 windows, each holding a WebKitGTK web view. All views share
// one web context, which serves the embedded front end under the application's own scheme;
// only pages of that origin reach the back end, through the bridge defined in every page.
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <zolt/app/shell.hpp>

namespace zolt::shell {

inline constexpr std::string_view kShellTarget = "zolt_shell_gtk";

class GtkShell final : public app::Shell {
 public:
  // Initialises GTK on the calling thread, which becomes the main thread; fails without a
  // display.
  static std::expected<std::unique_ptr<GtkShell>, std::string> create();
  ~GtkShell() override;

  // Also ends the loop with code 0 on SIGTERM, SIGINT or SIGHUP, so the exit stays orderly.
  int run(const app::AppContext& context, app::ShellHandlers handlers) override;

  std::vector<std::string> window_labels() const override;
  bool has_window(std::string_view label) const override;
  app::ShellResult unminimize(std::string_view label) override;
  app::ShellResult show(std::string_view label) override;
  app::ShellResult hide(std::string_view label) override;
  app::ShellResult focus(std::string_view label) override;
  app::ShellResult set_fullscreen(std::string_view label, bool on) override;

  void emit(std::string_view event, nlohmann::json payload) override;

  // Only http, https, mailto and tel addresses; other schemes are refused.
  app::ShellResult open_url(std::string_view url) override;
  // An absolute path.
  app::ShellResult open_path(std::string_view path) override;

  void post_to_main(std::function<void()> work) override;
  void request_exit(int code) override;

  class Impl;

 private:
  GtkShell();
  std::unique_ptr<Impl> impl_;
};

}  // namespace zolt::shell
