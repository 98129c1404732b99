#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <zolt/app/crash_hook.hpp>

#include "crash_platform.hpp"
#include "signal_safe_report.hpp"

namespace zolt::app {
namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct HookSettings {
  std::filesystem::path folder;
  std::string version;
  std::terminate_handler previous_terminate = nullptr;
  std::array<struct sigaction, kFatalSignals.size()> previous_actions{};
  SignalSafeReport signal_report;
};

HookSettings* g_hook = nullptr;  // set once, never freed
// The first failure reports; an abort raised by the terminate path is not a second crash.
std::atomic<bool> g_reported{false};

std::string current_exception_message() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return std::string(kNoCrashMessage);
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return std::string(kNoCrashMessage);
}

[[noreturn]] void on_terminate() {
  if (!g_reported.exchange(true)) {
    const CrashDetails details{current_exception_message(), std::nullopt, current_thread_name(),
                               capture_backtrace()};
    const auto now =
        std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    write_crash_report(g_hook->folder, g_hook->version, now, details);
  }
  if (g_hook->previous_terminate != nullptr) g_hook->previous_terminate();
  std::abort();
}

void on_fatal_signal(int signal) {
  if (!g_reported.exchange(true)) g_hook->signal_report.write(signal);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signal) ::sigaction(signal, &g_hook->previous_actions[i], nullptr);
  }
  ::raise(signal);
}

// Room to report a stack overflow of the installing thread.
void install_alternate_stack() {
  static std::array<char, 64 * 1024> stack;
  stack_t alternate{};
  alternate.ss_sp = stack.data();
  alternate.ss_size = stack.size();
  ::sigaltstack(&alternate, nullptr);
}

}  // namespace

const std::string& process_name() {
  static const std::string name = [] {
    std::ifstream comm("/proc/self/comm");
    std::string line;
    std::getline(comm, line);
    return line;
  }();
  return name;
}

void install_crash_hook(std::filesystem::path crash_dir, std::string version) {
  static std::once_flag once;
  std::call_once(once, [&] {
    (void)process_name();
    void* warm_up[1];
    ::backtrace(warm_up, 1);  // loads the unwinder now: a signal handler must not
    g_hook = new HookSettings{
        crash_dir, version, nullptr, {}, SignalSafeReport(crash_dir, version, process_name())};
    g_hook->previous_terminate = std::set_terminate(on_terminate);
    install_alternate_stack();
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
      ::sigaction(kFatalSignals[i], &action, &g_hook->previous_actions[i]);
    }
  });
}

}  // namespace zolt::app
