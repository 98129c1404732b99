#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <zolt/testkit/toolkit_leaks.hpp>

#include "display_environment.hpp"

namespace zolt::shell::testing {

namespace {

// Starts Xvfb and answers its pid once it has written the display number it took.
pid_t start_xvfb(std::string& display) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1400x1000x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char number[16] = {};
  ssize_t got = read(ready[0], number, sizeof number - 1);
  close(ready[0]);
  if (pid < 0 || got <= 0) throw std::runtime_error("Xvfb did not start");
  display = ":" + std::string(number, static_cast<size_t>(got));
  while (!display.empty() && display.back() == '\n') display.pop_back();
  return pid;
}

void set(const char* name, const std::filesystem::path& value) {
  std::filesystem::create_directories(value);
  setenv(name, value.c_str(), 1);
}

}  // namespace

DisplayEnvironment::DisplayEnvironment() {
  std::string display;
  server_ = start_xvfb(display);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  set("XDG_DATA_HOME", home_ / "data");
  set("XDG_CACHE_HOME", home_ / "cache");
  set("XDG_CONFIG_HOME", home_ / "config");
  // No application is registered for any scheme, so a link handed to the default handler fails
  // visibly instead of starting a browser.
  set("XDG_DATA_DIRS", home_ / "shared");
}

DisplayEnvironment::~DisplayEnvironment() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

void ensure_display() { static DisplayEnvironment environment; }

}  // namespace zolt::shell::testing

// The toolkit's libraries run in this process: their leaks are set aside.
extern "C" const char* __lsan_default_suppressions() {
  return zolt::testkit::kToolkitLeakSuppressions.data();
}
