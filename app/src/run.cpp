#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>
#include <zolt/app/app_config.hpp>
#include <zolt/app/app_state.hpp>
#include <zolt/app/ipc_command_table.hpp>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/app/ipc_guard.hpp>
#include <zolt/app/main_window.hpp>
#include <zolt/app/run.hpp>
#include <zolt/app/run_events.hpp>
#include <zolt/app/setup.hpp>
#include <zolt/app/test_bridge_shell.hpp>
#include <zolt/core/runtime.hpp>
#include <zolt/platform/autostart.hpp>
#include <zolt/platform/instance_guard.hpp>
#include <zolt/store/app_lock.hpp>

namespace zolt::app {

namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

struct ContextBuild {
  std::optional<AppContext> context;
  std::string failure;
};

void* build_context(void* out) {
  auto& build = *static_cast<ContextBuild*>(out);
  try {
    build.context.emplace(buildAppContext());
  } catch (const std::exception& error) {
    build.failure = error.what();
  } catch (...) {
    build.failure = "unknown error";
  }
  return nullptr;
}

// The context is built on a thread of its own with an 8 MiB stack. A failure ends the process.
AppContext build_context_on_large_stack() {
  ContextBuild build;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStackBytes);
  pthread_t thread;
  int started = pthread_create(&thread, &attributes, build_context, &build);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(started));
    std::exit(101);
  }
  pthread_join(thread, nullptr);
  if (!build.context) {
    std::fprintf(stderr, "the application context failed during its creation: %s\n",
                 build.failure.c_str());
    std::exit(101);
  }
  return std::move(*build.context);
}

const char* process_env(const char* name) { return std::getenv(name); }

// The running instance's main window comes forward for a later launch; the guard's listener
// thread hands that to the event loop once the shell exists.
std::expected<platform::InstanceClaim, std::string> claim_instance(
    std::shared_ptr<std::atomic<Shell*>> shell) {
  auto folder = platform::resolve_runtime_folder(process_env);
  if (!folder) return std::unexpected(folder.error());
  return platform::claim_single_instance(*folder, [shell] {
    if (Shell* live = shell->load()) live->post_to_main([live] { focus_main_window(*live); });
  });
}

// A failed setup is a panic: the crash hook, once setup installed it, reports it.
[[noreturn]] void setup_failed(const std::string& error) {
  throw std::runtime_error("Failed to setup app: error encountered during setup hook: " + error);
}

}  // namespace

bool autostart_requested(std::span<const char* const> args) {
  return std::any_of(args.begin(), args.end(), [](const char* arg) {
    return arg != nullptr && std::string_view(arg) == platform::kAutostartArgument;
  });
}

bool hide_main_on_close(Shell& shell, const StateRegistry& states, std::string_view label) {
  if (label != kMainWindow || !states.find<AppState>()) return false;
  (void)shell.hide(label);  // the close stays cancelled whether or not the window hid
  return true;
}

RunExit run(std::chrono::steady_clock::time_point started, std::span<const char* const> args,
            const ShellFactory& make_shell) {
  const SetupCapture capture{.started = started, .autostart = autostart_requested(args)};

  auto live_shell = std::make_shared<std::atomic<Shell*>>(nullptr);
  auto claim = claim_instance(live_shell);
  if (!claim) {
    std::fprintf(stderr, "Dovra cannot start: %s\n", claim.error().c_str());
    return {.code = 1};
  }
  if (claim->handed_over()) return {.code = 0};

  auto states = std::make_shared<StateRegistry>();
  states->manage(std::shared_ptr<platform::Autostart>(platform::make_autostart()));
  auto restart = std::make_shared<RestartRequest>();
  states->manage(restart);
  Runtime runtime(runtime_thread_count(std::thread::hardware_concurrency()));
  const CommandDispatcher dispatcher(command_table(), runtime.executor(), states);
  IpcGuard guard([states] {
    auto lock = states->find<store::AppLock>();
    return lock && lock->locked();
  });

  const AppContext context = build_context_on_large_stack();
  auto shell = make_shell();
  if (!shell) {
    std::fprintf(stderr, "failed to build Dovra: %s\n", shell.error().c_str());
    return {.code = 101};
  }
  // With the test switch set, a loopback test bridge rides along with the window.
  auto bridged = maybe_start_test_bridge(**shell, runtime.executor());
  Shell& window_shell = bridged ? *bridged : **shell;
  live_shell->store(&window_shell);

  ShellHandlers handlers{
      .invoke = [&](IpcCall call) { handle_ipc_call(guard, dispatcher, std::move(call)); },
      .close_requested =
          [&](std::string_view label) { return hide_main_on_close(window_shell, *states, label); },
      .setup = [&]() -> std::expected<void, std::string> {
        auto ready = app_setup(window_shell, *states, runtime.executor(), capture);
        if (!ready) setup_failed(ready.error());
        return {};
      },
      .exiting = [&] { on_exit_event(*states, runtime.executor()); },
  };
  int code = window_shell.run(context, std::move(handlers));

  live_shell->store(nullptr);
  claim->guard.reset();
  runtime.stop();
  return {.code = code, .restart = restart->requested.load()};
}

}  // namespace zolt::app
