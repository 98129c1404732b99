#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>
#include <zolt/app/permissions.hpp>

namespace {

using namespace zolt::app;

const std::set<std::string> kGranted = {"app.version",
                                        "app.name",
                                        "app.identifier",
                                        "app.shell_version",
                                        "app.package_type",
                                        "app.supports_multiple_windows",
                                        "app.register_listener",
                                        "app.remove_listener",
                                        "event.listen",
                                        "event.unlisten",
                                        "event.emit",
                                        "event.emit_to"};

std::vector<std::string> catalogue_commands() {
  std::ifstream in(std::filesystem::path(ZOLT_UI_DIR) / "src/api/commands.catalogue.json");
  auto catalogue = nlohmann::json::parse(in);
  std::vector<std::string> names;
  for (const auto& command : catalogue.at("commands")) names.push_back(command.at("name"));
  return names;
}

TEST(Permissions, GrantsTheAppInformationAndEventOperationsToTheAppsWindows) {
  PermissionTable table = build_permission_table();
  std::set<std::string> granted;
  for (const auto& [key, grants] : table.granted) {
    granted.insert(key.text());
    EXPECT_EQ(grants, (std::vector<Grant>{{ExecutionContext::Local, {"main", "w-*"}, {}}}))
        << key.text();
  }
  EXPECT_EQ(granted, kGranted);
  EXPECT_TRUE(table.refused.empty());
}

TEST(Permissions, DecidesPageCalls) {
  struct Case {
    const char* call;
    ExecutionContext context;
    const char* window;
    CallVerdict want;
  };
  using enum CallVerdict;
  constexpr auto kLocal = ExecutionContext::Local;
  for (const auto& c : std::vector<Case>{
           {"event.listen", kLocal, "main", Allowed},
           {"event.unlisten", kLocal, "w-2", Allowed},
           {"event.emit_to", kLocal, "w-17", Allowed},
           {"app.version", kLocal, "w-3", Allowed},
           {"event.listen", kLocal, "settings", Refused},
           {"event.listen", kLocal, "main-2", Refused},
           {"event.listen", kLocal, "W-2", Refused},
           {"event.listen", ExecutionContext::Remote, "main", Refused},
           {"opener.open_url", kLocal, "main", Refused},
           {"opener.reveal_in_folder", kLocal, "w-2", Refused},
           {"notification.notify", kLocal, "main", Refused},
           {"updater.download_install", kLocal, "main", Refused},
           {"autostart.enable", kLocal, "main", Refused},
           {"window.create", kLocal, "main", Refused},
           {"app_info", kLocal, "settings", ApplicationCommand},
           {"open_link", ExecutionContext::Remote, "main", ApplicationCommand},
           {"event.subscribe", kLocal, "main", ApplicationCommand},
           {"nothing.listen", kLocal, "main", ApplicationCommand},
       }) {
    EXPECT_EQ(check_call(build_permission_table(), c.call, {c.context, c.window, ""}), c.want)
        << c.call << " from " << c.window;
  }
}

TEST(Permissions, NothingElseOfTheShellsModulesIsGranted) {
  PermissionTable table = build_permission_table();
  std::set<std::string_view> modules;
  for (const auto& module : shell_modules()) {
    modules.insert(module.name);
    for (auto operation : module.operations) {
      std::string call = std::string(module.name) + "." + std::string(operation);
      CallVerdict want = kGranted.contains(call) ? CallVerdict::Allowed : CallVerdict::Refused;
      for (auto window : {"main", "w-2"}) {
        EXPECT_EQ(check_call(table, call, {ExecutionContext::Local, window, ""}), want) << call;
      }
    }
  }
  EXPECT_EQ(modules, (std::set<std::string_view>{
                         "app", "event", "window", "webview", "menu", "tray", "path", "image",
                         "resources", "notification", "opener", "updater", "autostart"}));
}

TEST(Permissions, EveryCatalogueCommandIsCallableFromEveryWindow) {
  PermissionTable table = build_permission_table();
  std::set<std::string> commands;
  for (const auto& name : catalogue_commands()) {
    commands.insert(name);
    for (auto window : {"main", "w-2", "settings"}) {
      EXPECT_EQ(check_call(table, name, {ExecutionContext::Local, window, ""}),
                CallVerdict::ApplicationCommand)
          << name << " from " << window;
    }
  }
  // The page reaches links, folders, start at login and extra windows through these commands,
  // not through the refused module operations.
  for (auto name : {"app_info", "open_link", "open_support_folder", "autostart_get",
                    "autostart_set", "window_open"}) {
    EXPECT_TRUE(commands.contains(name)) << name;
  }
}

TEST(Permissions, LabelPatterns) {
  struct Case {
    const char* pattern;
    const char* label;
    bool want;
  };
  for (const auto& c : std::vector<Case>{
           {"main", "main", true},
           {"main", "main2", false},
           {"main", "mai", false},
           {"w-*", "w-2", true},
           {"w-*", "w-", true},
           {"w-*", "w", false},
           {"w-*", "xw-2", false},
           {"*", "", true},
           {"a*b*c", "aXbYc", true},
           {"a*c", "ab", false},
       }) {
    EXPECT_EQ(label_matches(c.pattern, c.label), c.want) << c.pattern << " ~ " << c.label;
  }
}

TEST(Permissions, RefusalNamesTheOperation) {
  EXPECT_NE(refusal_error("opener.open_url").find("opener.open_url"), std::string::npos);
}

}  // namespace
