// Dovra's process entry: the first reading of the steady clock, then the program on the GTK
// shell.
#include <chrono>
#include <cstdio>
#include <span>
#include <unistd.h>
#include <zolt/app/run.hpp>
#include <zolt/platform/glib_log_bridge.hpp>
#include <zolt/shell/gtk_shell.hpp>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  zolt::platform::install_glib_log_bridge();
  const auto ended = zolt::app::run(
      started, std::span<const char* const>(argv, static_cast<size_t>(argc)),
      []() -> std::expected<std::unique_ptr<zolt::app::Shell>, std::string> {
        auto shell = zolt::shell::GtkShell::create();
        if (!shell) return std::unexpected(shell.error());
        return std::move(*shell);
      });
  // A fresh start in place of this process; should that fail, the program just ends.
  if (ended.restart) {
    std::fflush(nullptr);
    ::execv("/proc/self/exe", argv);
  }
  return ended.code;
}
