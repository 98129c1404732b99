// The start-up routine up to the database and the application state, on real database files.
#include <gtest/gtest.h>

#include <fstream>
#include <zolt/app/app_services.hpp>
#include <zolt/store/audit.hpp>
#include <zolt/store/database_status.hpp>
#include <zolt/store/security_commands.hpp>
#include <zolt/testkit/log_capture.hpp>
#include <zolt/testkit/run_task.hpp>

#include "started_app.hpp"

namespace zolt::app {
namespace {

using namespace std::chrono_literals;
using testing::StartedApp;
using Strings = std::vector<std::string>;

// The credential store of a session without a Secret Service.
class UnreachableStore final : public vault::CredentialStore {
 public:
  vault::VaultResult<Secret> read(const std::string&) override { return fail(); }
  vault::VaultResult<void> write(const std::string&, std::string_view) override { return fail(); }
  vault::VaultResult<void> remove(const std::string&) override { return fail(); }

 private:
  static std::unexpected<vault::VaultError> fail() {
    return std::unexpected(vault::VaultError{vault::VaultErrorKind::Unavailable, "no session bus"});
  }
};

std::vector<std::string> audit_kinds(const std::shared_ptr<AppState>& state) {
  auto rows = testkit::run_task(store::list_recent_audit_events(state->store, 100));
  std::vector<std::string> kinds;
  for (const auto& row : *rows) kinds.push_back(row.kind + " " + row.details.dump());
  return kinds;
}

class AppSetupIntegration : public ::testing::Test {
 protected:
  testkit::TempDir home;
  testkit::LogCapture log;
  StartedApp app{home.path()};
  std::filesystem::path data = home / "data" / "com.velmora.zolt";
  std::filesystem::path logs = home / "state" / "com.velmora.zolt" / "logs";
};

TEST_F(AppSetupIntegration, AFreshProfileStartsWithItsFoldersDatabaseStateAndStartRecord) {
  ASSERT_TRUE(app.start());
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "zolt.db"));
  EXPECT_FALSE(std::filesystem::is_empty(logs)) << "the day's log file";
  EXPECT_FALSE(std::filesystem::exists(data / "crashes")) << "made only when a report is written";
  EXPECT_EQ(app.hooks, Strings{(data / "crashes").string() + " 1.2.3"});
  EXPECT_EQ(
      log.count_ending_with("zolt_app_lib: Dovra starting version=\"1.2.3\" hidden_start=false"),
      1u);
  EXPECT_TRUE(log.lines_with("credential store").empty());

  const auto state = app.state();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->data_dir, data);
  EXPECT_EQ(state->log_dir, logs);
  EXPECT_EQ(state->db_path, data / "zolt.db");
  EXPECT_FALSE(state->autostart);
  EXPECT_FALSE(state->cold_start_ms.get());
  EXPECT_FALSE(state->last_update_check.get());
  EXPECT_FALSE(state->shutdown.get());
  const auto db = app.states->find<store::DbState>();
  ASSERT_TRUE(db);
  EXPECT_TRUE(db->status().encrypted);
  EXPECT_EQ(audit_kinds(state), Strings{R"(app.started {"autostart":false,"version":"1.2.3"})"});
  EXPECT_TRUE(app.shell.actions().empty()) << "the window waits for the front end";
}

TEST_F(AppSetupIntegration, WithoutAReadyReportTheMainWindowIsShownAfterFourSeconds) {
  ASSERT_TRUE(app.start());
  app.advance(3999ms);
  app.shell.run_posted();
  EXPECT_TRUE(app.shell.actions().empty());
  app.advance(1ms);
  app.shell.run_posted();
  EXPECT_EQ(app.shell.actions(), (Strings{"unminimize main", "show main", "focus main"}));
  EXPECT_EQ(log.count_ending_with("zolt_app_lib: UI did not report ready; showing window anyway"),
            1u);
}

TEST_F(AppSetupIntegration, AReadyReportBeforeTheTimeOutLeavesTheTimeOutNothingToDo) {
  ASSERT_TRUE(app.start());
  app.clock.advance(1500ms);
  EXPECT_EQ(app.call("ui_ready"), R"(ok: {"coldStartMs":1500})");
  EXPECT_EQ(app.shell.actions(), (Strings{"unminimize main", "show main", "focus main"}));
  app.advance(5s);
  app.shell.run_posted();
  EXPECT_EQ(app.shell.actions().size(), 3u);
  EXPECT_TRUE(log.lines_with("UI did not report ready").empty());
}

TEST_F(AppSetupIntegration, AStartAtLoginStaysHiddenAndSaysSo) {
  ASSERT_TRUE(app.start(true));
  EXPECT_EQ(log.count_ending_with("Dovra starting version=\"1.2.3\" hidden_start=true"), 1u);
  EXPECT_EQ(audit_kinds(app.state()),
            Strings{R"(app.started {"autostart":true,"version":"1.2.3"})"});
  app.advance(10s);
  app.shell.run_posted();
  EXPECT_EQ(app.call("ui_ready"), R"(ok: {"coldStartMs":10000})");
  EXPECT_TRUE(app.shell.actions().empty());
  EXPECT_TRUE(log.lines_with("UI did not report ready").empty());
  EXPECT_EQ(log.count_ending_with("zolt_app_lib::commands: UI ready cold_start_ms=10000"), 1u);
}

TEST_F(AppSetupIntegration, AnUnreachableCredentialStoreIsLoggedAndTheStartGoesOn) {
  app.credentials = std::make_shared<UnreachableStore>();
  ASSERT_TRUE(app.start());
  EXPECT_EQ(log.count_ending_with("zolt_app_lib: OS credential store unavailable "
                                  "error=\"credential store unavailable: no session bus\""),
            1u);
  ASSERT_TRUE(app.state());
  EXPECT_FALSE(app.states->find<store::DbState>()->status().encrypted);
}

TEST_F(AppSetupIntegration, ADatabaseWithoutItsKeyEndsInTheLockedStart) {
  {
    StartedApp first(home.path());
    ASSERT_TRUE(first.start());
  }
  const testkit::LogCapture locked_log;
  ASSERT_TRUE(app.start());  // a new, empty credential store
  EXPECT_FALSE(app.state());
  const auto db = app.states->find<store::DbState>();
  ASSERT_TRUE(db);
  EXPECT_TRUE(db->status().locked);
  EXPECT_EQ(locked_log.lines_with("ERROR").size(), 1u);
  EXPECT_EQ(locked_log.count_ending_with(
                "zolt_app_lib: database locked; showing the recovery screen reason=Some(\"" +
                std::string(store::kLockedNoKey) + "\")"),
            1u);
  EXPECT_EQ(app.shell.actions(), (Strings{"unminimize main", "show main", "focus main"}));
  app.advance(5s);
  app.shell.run_posted();
  EXPECT_EQ(app.shell.actions().size(), 3u) << "no reveal time-out";
  EXPECT_TRUE(app.call("ui_ready").starts_with("error: state not managed for parameter `state`"));
  EXPECT_TRUE(app.call("app_info").starts_with("error: state not managed for parameter `state`"));
  EXPECT_NE(app.call("database_status").find(R"("reminderDismissed":false)"), std::string::npos);
  EXPECT_EQ(app.call("window_labels"), R"(ok: ["main"])");
}

TEST_F(AppSetupIntegration, TheAppLockCommandsShareOneLockWithTheGuard) {
  ASSERT_TRUE(app.start());
  const auto lock = app.states->find<store::AppLock>();
  ASSERT_TRUE(lock);
  EXPECT_EQ(app.call("lock_app"), "error: " + std::string(store::kSetPasswordFirst));
  EXPECT_EQ(app.call("set_app_password", {{"current", nullptr}, {"new", "correct horse"}}),
            "ok: null");
  EXPECT_EQ(app.call("lock_app"), "ok: null");
  EXPECT_TRUE(lock->locked());
  EXPECT_EQ(app.call("security_status"),
            R"(ok: {"passwordSet":true,"totpOn":false,"locked":true})");
  EXPECT_EQ(app.call("unlock_app", {{"password", "correct horse"}}), "ok: null");
  EXPECT_FALSE(lock->locked());
}

TEST_F(AppSetupIntegration, ARestoredRecoveryKeyRestartsOnlyALockedStart) {
  std::string recovery;
  {
    StartedApp first(home.path());
    ASSERT_TRUE(first.start());
    const auto exported = first.call("export_recovery_key");
    ASSERT_TRUE(exported.starts_with("ok: \"")) << exported;
    recovery = nlohmann::json::parse(exported.substr(4)).get<std::string>();
    EXPECT_EQ(first.call("restore_recovery_key", {{"code", recovery}}), "ok: null");
    EXPECT_FALSE(first.restart->requested) << "a normal run only stores the key";
  }
  ASSERT_TRUE(app.start());  // a new, empty credential store: locked
  ASSERT_FALSE(app.state());
  EXPECT_TRUE(app.call("restore_recovery_key", {{"code", "0000"}}).starts_with("error: "));
  EXPECT_FALSE(app.restart->requested);
  EXPECT_EQ(app.call("restore_recovery_key", {{"code", recovery}}), "ok: null");
  EXPECT_TRUE(app.restart->requested);
  EXPECT_EQ(app.shell.actions().back(), "exit 0");
}

TEST_F(AppSetupIntegration, AStoredPasswordStartsTheAppLocked) {
  {
    StartedApp first(home.path());
    first.credentials = app.credentials;
    ASSERT_TRUE(first.start());
    ASSERT_EQ(first.call("set_app_password", {{"new", "correct horse"}}), "ok: null");
  }
  ASSERT_TRUE(app.start());
  EXPECT_TRUE(app.states->find<store::AppLock>()->locked());
}

TEST_F(AppSetupIntegration, AnOpenFailureRegistersNothingAndEndsTheStartWithTheStoreError) {
  std::filesystem::create_directories(data / "zolt.db" / "in-the-way");
  const auto started = app.start();
  ASSERT_FALSE(started);
  EXPECT_FALSE(app.states->find<store::DbState>());
  EXPECT_FALSE(app.states->find<AppServices>());
  const auto lines = log.lines_with("could not open the database");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("error=\"" + started.error() + "\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("db=\"" + (data / "zolt.db").string() + "\""), std::string::npos);
}

TEST_F(AppSetupIntegration, FoldersThatCannotBeResolvedStopTheStartBeforeAnythingIsLogged) {
  StartedApp homeless(home.path());
  auto services = homeless.services();
  services.env = [](const char*) -> const char* { return nullptr; };
  const auto started = app_setup(homeless.shell, *homeless.states, homeless.runtime.get_executor(),
                                 SetupCapture{}, std::move(services));
  EXPECT_FALSE(started);
  EXPECT_TRUE(homeless.hooks.empty());
  EXPECT_TRUE(log.lines_with("Dovra starting").empty());
}

}  // namespace
}  // namespace zolt::app
