// The general app commands of a normally started program: front-end reports, windows, links and
// folders, app facts, theme, start at login and the audit log.
#include <gtest/gtest.h>

#include <zolt/app/window_commands.hpp>
#include <zolt/store/settings.hpp>
#include <zolt/testkit/log_capture.hpp>
#include <zolt/testkit/run_task.hpp>

#include "started_app.hpp"

namespace zolt::app {
namespace {

using namespace std::chrono_literals;
using testing::StartedApp;
using Strings = std::vector<std::string>;

class AppCommandsIntegration : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app.start()); }

  std::string kinds() {
    const std::string recent = app.call("audit_recent", {{"limit", 100}});
    auto events = nlohmann::json::parse(recent.substr(4));
    std::string text;
    for (const auto& event : events) text += event["kind"].get<std::string>() + " ";
    return text;
  }
  // Runs SQL on the open database, as a damaged or edited file would look.
  void execute(std::string sql) {
    auto run = [sql](store::sql::Connection& connection) -> store::sql::SqlResult<void> {
      return connection.execute_batch(sql);
    };
    ASSERT_TRUE(testkit::run_task(app.state()->store.pool().run(std::move(run))));
  }

  testkit::TempDir home;
  testkit::LogCapture log;
  StartedApp app{home.path()};
};

TEST_F(AppCommandsIntegration, UiReadyRecordsTheColdStartOnceAndRevealsOnce) {
  app.clock.advance(2345ms);
  EXPECT_EQ(app.call("ui_ready"), R"(ok: {"coldStartMs":2345})");
  app.clock.advance(1s);
  EXPECT_EQ(app.call("ui_ready"), R"(ok: {"coldStartMs":2345})");
  EXPECT_EQ(app.shell.actions(), (Strings{"unminimize main", "show main", "focus main"}));
  EXPECT_EQ(log.lines_with("UI ready").size(), 1u);
}

TEST_F(AppCommandsIntegration, AReadyReportAfterTheTimeOutStillRecordsAndReveals) {
  app.advance(4s);
  app.shell.run_posted();
  app.clock.advance(2s);
  EXPECT_EQ(app.call("ui_ready"), R"(ok: {"coldStartMs":6000})");
  EXPECT_EQ(app.shell.actions().size(), 6u);
}

TEST_F(AppCommandsIntegration, UiErrorLogsTheFirstFourThousandCharactersOfTheStack) {
  const std::string long_stack = std::string(4000, 'a') + "tail";
  std::string wide_stack;
  for (int i = 0; i < 4000; ++i) wide_stack += "\u20AC";
  EXPECT_EQ(app.call("ui_error", {{"place", "chart"}, {"message", "boom"}, {"stack", long_stack}}),
            "ok: null");
  EXPECT_EQ(app.call("ui_error", {{"place", "p"}, {"message", "m"}, {"stack", wide_stack}}),
            "ok: null");
  EXPECT_EQ(app.call("ui_error", {{"place", ""}, {"message", ""}, {"stack", ""}}), "ok: null");
  EXPECT_EQ(
      log.count_ending_with("zolt_app_lib::commands: UI error place=chart message=boom stack=" +
                            std::string(4000, 'a')),
      1u);
  EXPECT_EQ(log.count_ending_with("UI error place=p message=m stack=" + wide_stack), 1u);
  EXPECT_EQ(log.count_ending_with("UI error place= message= stack="), 1u);
  EXPECT_EQ(app.call("ui_error", {{"place", "p"}, {"message", "m"}, {"stack", nullptr}}),
            "error: invalid args `stack` for command `ui_error`: invalid type: null, expected a "
            "string");
  EXPECT_EQ(log.lines_with("UI error").size(), 3u);
}

TEST_F(AppCommandsIntegration, OpenLinkOpensOnlyTheNamedPages) {
  EXPECT_EQ(app.call("open_link", {{"target", "telegram_botfather"}}), "ok: null");
  EXPECT_EQ(app.call("open_link", {{"target", "Website"}}), "error: unknown link Website");
  EXPECT_EQ(app.call("open_link", {{"target", ""}}), "error: unknown link ");
  EXPECT_EQ(app.shell.actions(), Strings{"open_url https://t.me/BotFather"});
  for (const char* target :
       {"website", "youtube", "kite_developers", "kite_static_ip", "ngrok_authtoken",
        "ngrok_domains", "cloudflare_tunnels", "tradingview_webhooks", "telegram_botfather",
        "meta_apps", "whatsapp_get_started"}) {
    const auto address = link_address(target);
    ASSERT_TRUE(address) << target;
    EXPECT_TRUE(address->starts_with("https://")) << target;
  }
  app.shell.fail("open_url", "no browser");
  EXPECT_EQ(app.call("open_link", {{"target", "website"}}), "error: no browser");
}

TEST_F(AppCommandsIntegration, WindowCommandsActOnTheWindowsByLabel) {
  app.shell.open_window("chart-2");
  app.shell.open_window("Chart-1");
  EXPECT_EQ(app.call("window_labels"), R"(ok: ["Chart-1","chart-2","main"])");
  app.shell.close_window("chart-2");
  EXPECT_EQ(app.call("window_focus", {{"label", "chart-2"}}), "error: That window is closed.");
  EXPECT_EQ(app.call("window_focus", {{"label", "main"}}), "ok: null");
  EXPECT_EQ(app.call("window_focus", {{"label", "chart-9"}}), "error: That window is closed.");
  EXPECT_EQ(app.call("set_fullscreen", {{"on", true}}, "chart-1"), "ok: null");
  app.shell.fail("focus", "focus refused");
  EXPECT_EQ(app.call("window_focus", {{"label", "main"}}), "error: focus refused");
  EXPECT_EQ(app.shell.actions(),
            (Strings{"unminimize main", "show main", "focus main", "fullscreen chart-1",
                     "unminimize main", "show main", "focus main"}));
}

TEST_F(AppCommandsIntegration, OpenSupportFolderMakesAndOpensOnlyItsTwoFolders) {
  const auto crashes = app.state()->data_dir / "crashes";
  EXPECT_EQ(app.call("open_support_folder", {{"which", "crashes"}}), "ok: null");
  EXPECT_TRUE(std::filesystem::is_directory(crashes));
  EXPECT_EQ(app.call("open_support_folder", {{"which", "logs"}}), "ok: null");
  for (const char* which : {"data", "Logs", ""}) {
    EXPECT_EQ(app.call("open_support_folder", {{"which", which}}), "error: Unknown folder.");
  }
  EXPECT_EQ(app.shell.actions(), (Strings{"open_path " + crashes.string(),
                                          "open_path " + app.state()->log_dir.string()}));
}

TEST_F(AppCommandsIntegration, AppInfoReportsThePathsTheJournalModeAndTheVault) {
  const auto state = app.state();
  const nlohmann::ordered_json expected{{"version", "1.2.3"},
                                        {"dataDir", state->data_dir.string()},
                                        {"logDir", state->log_dir.string()},
                                        {"dbPath", state->db_path.string()},
                                        {"journalMode", "wal"},
                                        {"vaultOk", true},
                                        {"vaultError", nullptr}};
  EXPECT_EQ(app.call("app_info"), "ok: " + expected.dump());
}

TEST_F(AppCommandsIntegration, ThemeIsStoredAuditedAndReadBackWithItsFallback) {
  EXPECT_EQ(app.call("get_theme"), R"(ok: "system")");
  for (const char* wrong : {"Dark", "dark ", "", "blue"}) {
    EXPECT_EQ(app.call("set_theme", {{"theme", wrong}}),
              "error: unknown theme \"" + std::string(wrong) + "\"");
  }
  EXPECT_EQ(app.call("set_theme", {{"theme", "light"}}), "ok: null");
  EXPECT_EQ(app.call("get_theme"), R"(ok: "light")");
  EXPECT_EQ(kinds(), "settings.theme_changed app.started ");
  EXPECT_NE(app.call("audit_recent", {{"limit", 1}}).find(R"("details":{"theme":"light"})"),
            std::string::npos);

  execute(R"(UPDATE app_setting SET value = '"blue"' WHERE key = 'ui.theme')");
  EXPECT_EQ(app.call("get_theme"), R"(ok: "system")");
  execute(R"(UPDATE app_setting SET value = '5' WHERE key = 'ui.theme')");
  EXPECT_TRUE(app.call("get_theme").starts_with("error: invalid JSON: invalid type: integer"));
}

TEST_F(AppCommandsIntegration, StartAtLoginChangesAreAppliedAndAuditedEachTime) {
  EXPECT_EQ(app.call("autostart_get"), "ok: false");
  EXPECT_EQ(app.call("autostart_set", {{"enabled", true}}), "ok: null");
  EXPECT_EQ(app.call("autostart_set", {{"enabled", true}}), "ok: null");
  EXPECT_EQ(app.call("autostart_get"), "ok: true");
  EXPECT_EQ(kinds(), "settings.autostart_changed settings.autostart_changed app.started ");
  app.autostart->failure = "permission denied";
  EXPECT_EQ(app.call("autostart_set", {{"enabled", false}}), "error: permission denied");
  EXPECT_EQ(app.call("autostart_get"), "error: permission denied");
  EXPECT_EQ(kinds(), "settings.autostart_changed settings.autostart_changed app.started ");
}

TEST_F(AppCommandsIntegration, AuditVerifyFindsTheFirstBrokenEvent) {
  for (const char* theme : {"dark", "light", "system"}) app.call("set_theme", {{"theme", theme}});
  EXPECT_EQ(app.call("audit_verify"), R"(ok: {"entries":4,"firstBrokenSeq":null})");
  execute("DROP TRIGGER IF EXISTS audit_event_no_update");
  execute(R"(UPDATE audit_event SET details = '{"theme":"blue"}' WHERE seq = 3)");
  EXPECT_EQ(app.call("audit_verify"), R"(ok: {"entries":4,"firstBrokenSeq":3})");
}

TEST_F(AppCommandsIntegration, AuditRecentClampsItsLimitAndRendersEvents) {
  app.call("set_theme", {{"theme", "dark"}});
  const std::string newest = app.call("audit_recent", {{"limit", 0}});
  EXPECT_TRUE(newest.starts_with(R"(ok: [{"seq":2,"ts":)")) << newest;
  EXPECT_NE(newest.find(R"("actor":"user","kind":"settings.theme_changed","entity":null,)"
                        R"("entityId":null,"mode":null,"details":{"theme":"dark"},"hash":")"),
            std::string::npos)
      << newest;
  EXPECT_EQ(kinds(), "settings.theme_changed app.started ");
  EXPECT_EQ(nlohmann::json::parse(app.call("audit_recent", {{"limit", -5}}).substr(4)).size(), 1u);
  EXPECT_EQ(app.call("audit_recent", {{"limit", 1.5}}),
            "error: invalid args `limit` for command `audit_recent`: invalid type: floating point "
            "`1.5`, expected i64");
}

TEST_F(AppCommandsIntegration, MarketStatusReadsTheSharedCalendar) {
  const auto status = nlohmann::json::parse(app.call("market_status").substr(4));
  EXPECT_TRUE(status.contains("phase"));
  EXPECT_TRUE(status.contains("istNow"));
}

}  // namespace
}  // namespace zolt::app
