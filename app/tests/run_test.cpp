#include <gtest/gtest.h>

#include <zolt/app/run.hpp>
#include <zolt/app/run_events.hpp>
#include <zolt/store/audit.hpp>
#include <zolt/testkit/log_capture.hpp>
#include <zolt/testkit/run_task.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "started_app.hpp"

namespace zolt::app {
namespace {

using Strings = std::vector<std::string>;

TEST(Run, AutostartIsOneWholeArgument) {
  struct Case {
    std::vector<const char*> args;
    bool autostart;
  };
  const Case kCases[] = {
      {{"dovra"}, false},
      {{"dovra", "--autostart"}, true},
      {{"dovra", "--minimized", "--autostart", "x"}, true},
      {{"dovra", "--autostart=1"}, false},
      {{"dovra", "--AUTOSTART"}, false},
      {{"dovra", "--autostartx"}, false},
      {{"dovra", "-autostart"}, false},
      {{"--autostart"}, true},  // the program's own path is examined like the rest
      {{}, false},
  };
  for (const auto& [args, autostart] : kCases) {
    EXPECT_EQ(autostart_requested(args), autostart) << ::testing::PrintToString(args);
  }
}

class RunIntegration : public ::testing::Test {
 protected:
  testkit::TempDir home;
  testing::StartedApp app{home.path()};
};

TEST_F(RunIntegration, ClosingTheMainWindowOnlyHidesItAfterANormalStart) {
  EXPECT_FALSE(hide_main_on_close(app.shell, *app.states, "main")) << "nothing started yet";
  ASSERT_TRUE(app.start());
  app.shell.clear_actions();
  EXPECT_TRUE(hide_main_on_close(app.shell, *app.states, "main"));
  EXPECT_FALSE(hide_main_on_close(app.shell, *app.states, "w-2"));
  EXPECT_EQ(app.shell.actions(), Strings{"hide main"});
}

TEST_F(RunIntegration, TheExitOfANormalStartRecordsItsStopClosesTheStoreAndSaysSo) {
  ASSERT_TRUE(app.start());
  auto state = app.state();
  const testkit::LogCapture log;
  on_exit_event(*app.states, app.runtime.get_executor());

  EXPECT_TRUE(state->shutdown.get());
  EXPECT_EQ(log.count_ending_with("zolt_app_lib: Dovra stopped"), 1u);
  auto rows = testkit::run_task(store::list_recent_audit_events(state->store, 1));
  EXPECT_FALSE(rows) << "the store is closed";
}

TEST_F(RunIntegration, TheExitOfALockedStartDoesNothing) {
  {
    testing::StartedApp first(home.path());
    ASSERT_TRUE(first.start());
  }
  ASSERT_TRUE(app.start());  // a new, empty credential store: the database stays locked
  ASSERT_FALSE(app.state());
  const testkit::LogCapture log;
  on_exit_event(*app.states, app.runtime.get_executor());
  EXPECT_EQ(log.count_ending_with("Dovra stopped"), 0u);
  EXPECT_FALSE(hide_main_on_close(app.shell, *app.states, "main"));
}

}  // namespace
}  // namespace zolt::app
