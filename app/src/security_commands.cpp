#include <optional>
#include <string>
#include <utility>
#include <zolt/app/app_services.hpp>
#include <zolt/app/app_state.hpp>
#include <zolt/app/run.hpp>
#include <zolt/app/security_commands.hpp>
#include <zolt/engine/market_status.hpp>
#include <zolt/store/authenticator.hpp>
#include <zolt/store/database_status.hpp>
#include <zolt/store/recovery.hpp>
#include <zolt/store/security_commands.hpp>

namespace zolt::app {
namespace {

using Security = std::expected<store::SecurityContext, std::string>;

// The lock, the credential store and the clock live in the registry for the whole run.
Security security_of(const CommandCall& call) {
  auto state = call.state<AppState>("state");
  if (!state) return std::unexpected(std::move(state.error()));
  auto lock = call.state<store::AppLock>("lock");
  if (!lock) return std::unexpected(std::move(lock.error()));
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  return store::SecurityContext((*state)->store, **lock, *(*app)->credentials, (*app)->clock);
}

std::expected<Secret, std::string> secret_arg(const CommandCall& call, std::string_view key) {
  auto text = call.arg<std::string>(key);
  if (!text) return std::unexpected(std::move(text.error()));
  return Secret(std::move(*text));
}

std::expected<std::optional<Secret>, std::string> optional_secret_arg(const CommandCall& call,
                                                                      std::string_view key) {
  auto text = call.arg<std::optional<std::string>>(key);
  if (!text) return std::unexpected(std::move(text.error()));
  if (!*text) return std::optional<Secret>();
  return std::optional<Secret>(Secret(std::move(**text)));
}

std::optional<store::Store> store_if_open(const CommandCall& call) {
  auto state = call.state<AppState>("state");
  if (!state) return std::nullopt;
  return (*state)->store;
}

}  // namespace

Task<IpcReply> security_status(CommandCall call) {
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto status = store::security_status(std::move(*security));
  co_return co_await std::move(status);
}

Task<IpcReply> unlock_app(CommandCall call) {
  auto password = secret_arg(call, "password");
  if (!password) co_return std::unexpected(std::move(password.error()));
  auto code = optional_secret_arg(call, "code");
  if (!code) co_return std::unexpected(std::move(code.error()));
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto unlock = store::unlock_app(std::move(*security), std::move(*password), std::move(*code));
  co_return co_await std::move(unlock);
}

Task<IpcReply> lock_app(CommandCall call) {
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto lock = store::lock_app(std::move(*security));
  co_return co_await std::move(lock);
}

Task<IpcReply> set_app_password(CommandCall call) {
  auto current = optional_secret_arg(call, "current");
  if (!current) co_return std::unexpected(std::move(current.error()));
  auto password = secret_arg(call, "new");
  if (!password) co_return std::unexpected(std::move(password.error()));
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto set =
      store::set_app_password(std::move(*security), std::move(*current), std::move(*password));
  co_return co_await std::move(set);
}

Task<IpcReply> clear_app_password(CommandCall call) {
  auto current = secret_arg(call, "current");
  if (!current) co_return std::unexpected(std::move(current.error()));
  auto code = optional_secret_arg(call, "code");
  if (!code) co_return std::unexpected(std::move(code.error()));
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto clear =
      store::clear_app_password(std::move(*security), std::move(*current), std::move(*code));
  co_return co_await std::move(clear);
}

Task<IpcReply> totp_begin(CommandCall call) {
  auto password = optional_secret_arg(call, "password");
  if (!password) co_return std::unexpected(std::move(password.error()));
  auto code = optional_secret_arg(call, "code");
  if (!code) co_return std::unexpected(std::move(code.error()));
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto begin = store::totp_begin(std::move(*security), std::move(*password), std::move(*code));
  co_return co_await std::move(begin);
}

Task<IpcReply> totp_enable(CommandCall call) {
  auto code = secret_arg(call, "code");
  if (!code) co_return std::unexpected(std::move(code.error()));
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto enable = store::totp_enable(std::move(*security), std::move(*code));
  co_return co_await std::move(enable);
}

Task<IpcReply> totp_disable(CommandCall call) {
  auto password = secret_arg(call, "password");
  if (!password) co_return std::unexpected(std::move(password.error()));
  auto code = secret_arg(call, "code");
  if (!code) co_return std::unexpected(std::move(code.error()));
  auto security = security_of(call);
  if (!security) co_return std::unexpected(std::move(security.error()));
  auto disable = store::totp_disable(std::move(*security), std::move(*password), std::move(*code));
  co_return co_await std::move(disable);
}

Task<IpcReply> database_status(CommandCall call) {
  auto db = call.state<store::DbState>("db");
  if (!db) co_return std::unexpected(std::move(db.error()));
  auto status = store::database_status(**db, store_if_open(call));
  co_return co_await std::move(status);
}

Task<IpcReply> restore_recovery_key(CommandCall call) {
  auto code = secret_arg(call, "code");
  if (!code) co_return std::unexpected(std::move(code.error()));
  auto app = call.state<AppServices>("app");
  if (!app) co_return std::unexpected(std::move(app.error()));
  auto restart = call.state<RestartRequest>("restart");
  if (!restart) co_return std::unexpected(std::move(restart.error()));
  auto restore = store::restore_recovery_key((*app)->paths.database, std::move(*code),
                                             *(*app)->credentials, store_if_open(call));
  auto restored = co_await std::move(restore);
  if (!restored) co_return std::unexpected(std::move(restored.error()));
  // The locked start can only be left by starting again, now that the key opens the database.
  if (*restored == store::RecoveryRestore::RestartNeeded) {
    (*restart)->requested = true;
    (*app)->shell.request_exit(0);
  }
  co_return nullptr;
}

Task<IpcReply> export_recovery_key(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto app = call.state<AppServices>("app");
  if (!app) co_return std::unexpected(std::move(app.error()));
  auto exported = store::export_recovery_key((*state)->store, *(*app)->credentials);
  co_return co_await std::move(exported);
}

Task<IpcReply> recovery_key_saved(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto app = call.state<AppServices>("app");
  if (!app) co_return std::unexpected(std::move(app.error()));
  auto saved = store::recovery_key_saved((*state)->store, (*app)->clock);
  co_return co_await std::move(saved);
}

Task<IpcReply> dismiss_recovery_reminder(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto dismiss = store::dismiss_recovery_reminder((*state)->store);
  co_return co_await std::move(dismiss);
}

IpcReply market_status(const CommandCall& call) {
  auto state = call.state<AppState>("state");
  if (!state) return std::unexpected(std::move(state.error()));
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  return engine::market_status_command(*(*state)->calendar, (*app)->clock);
}

}  // namespace zolt::app
