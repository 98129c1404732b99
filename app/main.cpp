// Dovra's process entry: the first reading of the steady clock, then the program on the GTK
// shell.
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
  // The orderly exit is done and the log written. Threads that live as long as the process (the
  // IPC watchdog) may still be running, so the process ends here, without tearing down the
  // static objects they use.
  std::fflush(nullptr);
  // A fresh start in place of this process; should that fail, the program just ends.
  if (ended.restart) ::execv("/proc/self/exe", argv);
  std::_Exit(ended.code);
}
