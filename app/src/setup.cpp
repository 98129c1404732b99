#include <fmt/format.h>

#include <memory>
#include <utility>
#include <variant>
#include <zolt/app/app_config.hpp>
#include <zolt/app/app_services.hpp>
#include <zolt/app/crash_hook.hpp>
#include <zolt/app/main_window.hpp>
#include <zolt/app/setup_services.hpp>
#include <zolt/core/json_text.hpp>
#include <zolt/core/runtime.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/app_lock.hpp>
#include <zolt/store/database_status.hpp>
#include <zolt/store/encryption.hpp>
#include <zolt/vault/secret_service_store.hpp>

#include "normal_start.hpp"

namespace zolt::app {
namespace {

using namespace std::chrono_literals;

constexpr Milliseconds kDatabaseBusyWait = 20s;

// A missing entry is the healthy answer; only an unreachable store is worth a line.
void probe_credential_store(vault::CredentialStore& credentials) {
  const auto probe = vault::vault_get(credentials, vault::kProbeEntry);
  if (!probe && probe.error().kind == vault::VaultErrorKind::Unavailable) {
    log::error(kAppTarget, "OS credential store unavailable",
               log::kv("error", vault::vault_error_fmt(probe.error())));
  }
}

// The reason as its optional: Some("...") with the text quoted, or None.
std::string optional_debug_form(const std::optional<std::string>& text) {
  if (!text) return "None";
  return fmt::format("Some({})", json::quote(*text));
}

// Only the shell, the logging, the crash hook and the database status stay; the front end shows
// its recovery screen.
void enter_locked_start(Shell& shell, StateRegistry& states, log::LogGuard guard,
                        const store::DbStatus& status) {
  log::error(kAppTarget, "database locked; showing the recovery screen",
             log::kv("reason", log::shown(optional_debug_form(status.locked))));
  focus_main_window(shell);
  states.manage(std::make_shared<log::LogGuard>(std::move(guard)));
}

// Stops the log writer once the lines queued so far reach the file.
void release(log::LogGuard) {}

}  // namespace

SetupServices program_setup_services() {
  return SetupServices{
      .env = [](const char* name) -> const char* { return std::getenv(name); },
      .start_logging =
          [](const std::filesystem::path& folder) { return log::init_logging(folder); },
      .install_crash_hook = install_crash_hook,
      .credentials = vault::make_secret_service_store(),
      .file_encryption = store::platform_file_encryption(),
      .clock = &system_clock(),
      .version = buildAppContext().identity.version,
  };
}

std::expected<void, std::string> app_setup(Shell& shell, StateRegistry& states,
                                           boost::asio::any_io_executor runtime,
                                           SetupCapture capture) {
  return app_setup(shell, states, std::move(runtime), capture, program_setup_services());
}

std::expected<void, std::string> app_setup(Shell& shell, StateRegistry& states,
                                           boost::asio::any_io_executor runtime,
                                           SetupCapture capture, SetupServices services) {
  auto paths = platform::resolve_app_paths(services.env);
  if (!paths) return std::unexpected(std::move(paths.error()));
  if (auto created = platform::create_app_folders(*paths); !created) {
    return std::unexpected(std::move(created.error()));
  }
  auto log_guard = services.start_logging(paths->log_dir);
  if (!log_guard) return std::unexpected(std::move(log_guard.error()));
  services.install_crash_hook(crash_folder(paths->data_dir), services.version);
  log::info(kAppTarget, "Dovra starting", log::kv("version", services.version),
            log::kv("hidden_start", capture.autostart));
  probe_credential_store(*services.credentials);

  Clock& clock = *services.clock;
  auto prepared = block_on(
      runtime,
      store::prepare_database_encryption(
          paths->database, kDatabaseBusyWait,
          store::EncryptionServices(*services.credentials, *services.file_encryption, clock)));
  if (!prepared) {
    auto text = prepared.error().text();
    log::error(kAppTarget, "could not open the database", log::kv("error", text),
               log::kv("db", paths->database.string()));
    release(std::move(*log_guard));
    return std::unexpected(std::move(text));
  }
  auto app = std::make_shared<AppServices>(
      AppServices{shell, services.credentials, clock, services.version, *paths});
  states.manage(app);
  auto app_lock = std::make_shared<store::AppLock>();
  states.manage(app_lock);
  if (auto* locked = std::get_if<store::LockedDatabase>(&*prepared)) {
    states.manage(std::make_shared<store::DbState>(locked->status));
    enter_locked_start(shell, states, std::move(*log_guard), locked->status);
    return {};
  }
  auto& open = std::get<store::OpenDatabase>(*prepared);
  states.manage(std::make_shared<store::DbState>(open.status));
  run_normal_start(NormalStart{.shell = shell,
                               .states = states,
                               .runtime = runtime,
                               .capture = capture,
                               .app = app,
                               .app_lock = *app_lock,
                               .store = std::move(open.store),
                               .log_guard = std::move(*log_guard)});
  return {};
}

}  // namespace zolt::app
