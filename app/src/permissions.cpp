#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <zolt/app/permissions.hpp>

namespace zolt::app {

namespace {

constexpr std::string_view kAppOps[] = {"version",           "name",
                                        "identifier",        "shell_version",
                                        "package_type",      "supports_multiple_windows",
                                        "register_listener", "remove_listener"};
constexpr std::string_view kEventOps[] = {"listen", "unlisten", "emit", "emit_to"};
constexpr std::string_view kWindowOps[] = {"create",    "show",     "hide",      "close",
                                           "set_title", "set_size", "set_focus", "set_fullscreen",
                                           "maximize",  "minimize"};
constexpr std::string_view kWebviewOps[] = {"create", "navigate", "reload", "print", "set_zoom"};
constexpr std::string_view kMenuOps[] = {"create", "append", "remove", "popup", "set_as_app_menu"};
constexpr std::string_view kTrayOps[] = {"create", "set_icon", "set_tooltip", "set_menu", "remove"};
constexpr std::string_view kPathOps[] = {"resolve_directory", "join", "dirname", "basename"};
constexpr std::string_view kImageOps[] = {"from_bytes", "from_path", "size", "rgba"};
constexpr std::string_view kResourcesOps[] = {"close"};
constexpr std::string_view kNotificationOps[] = {
    "permission_state", "request_permission", "notify",  "channels",
    "create_channel",   "remove_channel",     "pending", "active"};
constexpr std::string_view kOpenerOps[] = {"open_url", "open_path", "reveal_in_folder"};
constexpr std::string_view kUpdaterOps[] = {"check", "download", "install", "download_install"};
constexpr std::string_view kAutostartOps[] = {"enable", "disable", "is_enabled"};

constexpr std::array<ShellModule, 13> kModules{{
    {"app", kAppOps},
    {"event", kEventOps},
    {"window", kWindowOps},
    {"webview", kWebviewOps},
    {"menu", kMenuOps},
    {"tray", kTrayOps},
    {"path", kPathOps},
    {"image", kImageOps},
    {"resources", kResourcesOps},
    {"notification", kNotificationOps},
    {"opener", kOpenerOps},
    {"updater", kUpdaterOps},
    {"autostart", kAutostartOps},
}};

// The application's main window and every extra window ("w-2", "w-3" ...).
const std::vector<std::string> kAppWindows = {"main", "w-*"};

bool is_module_operation(const OperationKey& key) {
  return std::any_of(kModules.begin(), kModules.end(), [&](const ShellModule& module) {
    return module.name == key.module &&
           std::find(module.operations.begin(), module.operations.end(), key.operation) !=
               module.operations.end();
  });
}

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return label_matches(pattern, label); });
}

bool applies(const GrantMap& map, const OperationKey& key, const CallSource& source) {
  auto it = map.find(key);
  if (it == map.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Grant& grant) {
    return grant.context == source.context && (any_matches(grant.windows, source.window) ||
                                               any_matches(grant.webviews, source.webview));
  });
}

}  // namespace

std::span<const ShellModule> shell_modules() { return kModules; }

PermissionTable build_permission_table() {
  PermissionTable table;
  auto grant = [&](std::string_view module, std::span<const std::string_view> operations) {
    for (auto operation : operations) {
      table.granted[{std::string(module), std::string(operation)}] = {
          Grant{ExecutionContext::Local, kAppWindows, {}}};
    }
  };
  grant("app", kAppOps);
  grant("event", kEventOps);
  return table;
}

CallVerdict check_call(const PermissionTable& table, std::string_view call,
                       const CallSource& source) {
  size_t dot = call.find('.');
  if (dot == std::string_view::npos) return CallVerdict::ApplicationCommand;
  OperationKey key{std::string(call.substr(0, dot)), std::string(call.substr(dot + 1))};
  if (!is_module_operation(key)) return CallVerdict::ApplicationCommand;
  if (applies(table.refused, key, source)) return CallVerdict::Refused;
  return applies(table.granted, key, source) ? CallVerdict::Allowed : CallVerdict::Refused;
}

std::string refusal_error(std::string_view call) {
  return fmt::format("{} not allowed: the shell grants this page no access to it", call);
}

bool label_matches(std::string_view pattern, std::string_view label) {
  if (pattern.empty()) return label.empty();
  if (pattern.front() == '*') {
    for (size_t skip = 0; skip <= label.size(); ++skip) {
      if (label_matches(pattern.substr(1), label.substr(skip))) return true;
    }
    return false;
  }
  return !label.empty() && pattern.front() == label.front() &&
         label_matches(pattern.substr(1), label.substr(1));
}

}  // namespace zolt::app
