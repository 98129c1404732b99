#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <zolt/core/json_text.hpp>
#include <zolt/app/app_commands.hpp>
#include <zolt/app/app_services.hpp>
#include <zolt/app/app_state.hpp>
#include <zolt/core/utf8.hpp>
#include <zolt/platform/autostart.hpp>
#include <zolt/store/audit.hpp>
#include <zolt/store/settings.hpp>
#include <zolt/store/sql/connection.hpp>


namespace zolt::app {
namespace {

constexpr std::array<std::string_view, 3> kThemes{"system", "light", "dark"};

Task<store::StoreResult<std::string>> journal_mode(store::Store store) {
  auto query = [](store::sql::Connection& connection) -> store::StoreResult<std::string> {
    auto mode = connection.fetch_optional<std::string>("PRAGMA journal_mode");
    if (!mode) return std::unexpected(store::StoreError(std::move(mode.error())));
    return mode->value_or(std::string());
  };
  auto run = store.pool().run(std::move(query));
  co_return co_await std::move(run);
}

// The user's change, without entity or mode.
Task<IpcReply> audit_user_change(store::Store store, std::string kind, nlohmann::json details) {
  store::NewAuditEvent event;
  event.actor = store::AuditActor::User;
  event.kind = std::move(kind);
  event.details = std::move(details);
  auto append = store::append_audit_event(std::move(store), std::move(event));
  auto appended = co_await std::move(append);
  if (!appended) co_return std::unexpected(appended.error().text());
  co_return nullptr;
}

std::string path_text(const std::filesystem::path& path) { return to_valid_utf8(path.string()); }

}  // namespace

Task<IpcReply> app_info(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto app = call.state<AppServices>("app");
  if (!app) co_return std::unexpected(std::move(app.error()));
  const auto probe = vault::vault_get(*(*app)->credentials, vault::kProbeEntry);
  const bool vault_ok = probe || probe.error().kind != vault::VaultErrorKind::Unavailable;
  auto read = journal_mode((*state)->store);
  auto mode = co_await std::move(read);
  if (!mode) co_return std::unexpected(mode.error().text());
  co_return nlohmann::ordered_json{
      {"version", (*app)->version},
      {"dataDir", path_text((*state)->data_dir)},
      {"logDir", path_text((*state)->log_dir)},
      {"dbPath", path_text((*state)->db_path)},
      {"journalMode", *mode},
      {"vaultOk", vault_ok},
      {"vaultError", vault_ok ? nlohmann::ordered_json(nullptr)
                              : nlohmann::ordered_json(vault::vault_error_fmt(probe.error()))},
  };
}

Task<IpcReply> get_theme(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto read = store::get_setting_string((*state)->store, std::string(kThemeSetting));
  auto theme = co_await std::move(read);
  if (!theme) co_return std::unexpected(theme.error().text());
  const bool known = *theme && std::ranges::find(kThemes, **theme) != kThemes.end();
  co_return nlohmann::ordered_json(known ? **theme : std::string(kThemes[0]));
}

Task<IpcReply> set_theme(CommandCall call) {
  auto theme = call.arg<std::string>("theme");
  if (!theme) co_return std::unexpected(std::move(theme.error()));
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  if (std::ranges::find(kThemes, *theme) == kThemes.end()) {
    co_return std::unexpected("unknown theme " + json::quote(*theme));
  }
  const store::Store& store = (*state)->store;
  auto put = store::put_setting_string(store, std::string(kThemeSetting), *theme);
  auto stored = co_await std::move(put);
  if (!stored) co_return std::unexpected(stored.error().text());
  auto audit = audit_user_change(store, "settings.theme_changed", {{"theme", *theme}});
  co_return co_await std::move(audit);
}

IpcReply autostart_get(const CommandCall& call) {
  auto autostart = call.state<platform::Autostart>("autostart");
  if (!autostart) return std::unexpected(std::move(autostart.error()));
  auto enabled = (*autostart)->is_enabled();
  if (!enabled) return std::unexpected(std::move(enabled.error()));
  return *enabled;
}

Task<IpcReply> autostart_set(CommandCall call) {
  auto enabled = call.arg<bool>("enabled");
  if (!enabled) co_return std::unexpected(std::move(enabled.error()));
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto autostart = call.state<platform::Autostart>("autostart");
  if (!autostart) co_return std::unexpected(std::move(autostart.error()));
  auto changed = *enabled ? (*autostart)->enable() : (*autostart)->disable();
  if (!changed) co_return std::unexpected(std::move(changed.error()));
  auto audit =
      audit_user_change((*state)->store, "settings.autostart_changed", {{"enabled", *enabled}});
  co_return co_await std::move(audit);
}

}  // namespace zolt::app
