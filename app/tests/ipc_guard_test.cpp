// The lock guard and the timing of dispatches, on the fake clock.
#include <gtest/gtest.h>

#include <array>
#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <zolt/app/ipc_guard.hpp>
#include <zolt/app/ipc_watchdog.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "ipc_test_support.hpp"

namespace zolt::app {
namespace {

using namespace std::chrono_literals;
using testing::Notices;
using testing::Replies;
using Strings = std::vector<std::string>;

class IpcGuarded : public ::testing::Test {
 protected:
  // Calls through the guard with a dispatcher that notes the name, holds the calling thread for
  // `hold` and answers null; gives the replies.
  Strings call(const std::string& command, Milliseconds hold = 0ms) {
    Replies fresh;
    auto made = fresh.call(command);
    const IpcGuard::Dispatcher dispatch = [this, hold](IpcCall& c) {
      dispatched.push_back(c.command);
      clock.advance(hold);
      c.reply(nullptr);
      return true;
    };
    EXPECT_TRUE(guard.guard_command(dispatch, made)) << command;
    return fresh.got();
  }

  bool locked = false;
  int watchdog_starts = 0;
  boost::asio::io_context io;
  testkit::FakeClock clock{UtcTime{}};
  Notices notices;
  IpcGuard guard{[this] { return locked; }, clock, notices.sink(),
                 [this](std::shared_ptr<InFlightCalls> calls) {
                   ++watchdog_starts;
                   boost::asio::co_spawn(io, ipc_watchdog_loop(calls, clock, notices.sink()),
                                         boost::asio::detached);
                   return IpcWatchdog();
                 }};
  Replies replies;
  Strings dispatched;
};

TEST_F(IpcGuarded, LockedAppLetsOnlyTheLockScreenCommandsThrough) {
  locked = true;
  const std::string refused = "error: " + std::string(kAppLocked);
  for (const char* command : {"lock_app", "dashboard", "no_such_command", "Unlock_app",
                              "UNLOCK_APP", "unlock_app ", ""}) {
    EXPECT_EQ(call(command), Strings{refused}) << command;
  }
  EXPECT_TRUE(dispatched.empty());
  for (const char* command : {"app_info", "ui_ready", "quit_app", "get_theme", "unlock_app",
                              "crash_reports", "get_ui_setting", "security_status"}) {
    dispatched.clear();
    EXPECT_EQ(call(command), Strings{"ok: null"}) << command;
    EXPECT_EQ(dispatched, Strings{command});
    EXPECT_EQ(guard.in_flight().size(), 0u);
  }
  EXPECT_TRUE(notices.got().empty());
}

TEST_F(IpcGuarded, WatchdogStartsWithTheFirstCallLetThroughAndOnlyOnce) {
  locked = true;
  call("dashboard");
  EXPECT_EQ(watchdog_starts, 0);
  call("unlock_app");
  EXPECT_EQ(watchdog_starts, 1);
  locked = false;
  call("dashboard");
  call("market_status");
  EXPECT_EQ(watchdog_starts, 1);
  EXPECT_EQ(dispatched, (Strings{"unlock_app", "dashboard", "market_status"}));
}

TEST_F(IpcGuarded, NameTheDispatcherDoesNotKnowIsLeftToTheShell) {
  auto made = replies.call("no_such_command");
  const IpcGuard::Dispatcher dispatch = [](IpcCall&) { return false; };
  EXPECT_FALSE(guard.guard_command(dispatch, made));
  EXPECT_TRUE(replies.got().empty());
  EXPECT_EQ(guard.in_flight().size(), 0u);
}

TEST_F(IpcGuarded, DispatchOfTwoSecondsOrMoreIsLoggedWhenItEnds) {
  struct Case {
    Milliseconds hold;
    std::optional<std::string> notice;
  };
  for (const auto& [hold, notice] : std::initializer_list<Case>{
           {0ms, std::nullopt},
           {1999ms, std::nullopt},
           {2000ms, "INFO IPC command took over 2 s command=market_status ms=2000"},
           {2500ms, "INFO IPC command took over 2 s command=market_status ms=2500"},
           {9999ms, "INFO IPC command took over 2 s command=market_status ms=9999"},
           {10000ms, "WARN IPC command took over 10 s command=market_status ms=10000"},
           {61234ms, "WARN IPC command took over 10 s command=market_status ms=61234"}}) {
    const auto before = notices.got().size();
    EXPECT_EQ(call("market_status", hold), Strings{"ok: null"});
    const Strings logged(notices.got().begin() + before, notices.got().end());
    EXPECT_EQ(logged, notice ? Strings{*notice} : Strings{}) << hold.count();
    EXPECT_EQ(guard.in_flight().size(), 0u);
  }
}

TEST_F(IpcGuarded, DispatchThatThrowsLeavesNoRecordAndIsStillTimed) {
  auto made = replies.call("window_labels");
  const IpcGuard::Dispatcher dispatch = [this](IpcCall&) -> bool {
    clock.advance(3s);
    throw std::runtime_error("boom");
  };
  EXPECT_THROW(guard.guard_command(dispatch, made), std::runtime_error);
  EXPECT_EQ(guard.in_flight().size(), 0u);
  EXPECT_EQ(notices.got(), Strings{"INFO IPC command took over 2 s command=window_labels ms=3000"});
}

TEST_F(IpcGuarded, WatchdogReportsACallStillHoldingTheThreadAfterTwoAndTenSeconds) {
  auto made = replies.call("market_status");
  const IpcGuard::Dispatcher dispatch = [this](IpcCall&) {
    EXPECT_EQ(guard.in_flight().size(), 1u);
    for (int step = 0; step < 24; ++step) clock.advance_and_run(io, 500ms);
    return true;
  };
  EXPECT_TRUE(guard.guard_command(dispatch, made));
  EXPECT_EQ(notices.got(),
            (Strings{"INFO IPC command started and still running after 2 s "
                     "command=market_status secs=2",
                     "WARN IPC command still running after 10 s command=market_status secs=10",
                     "WARN IPC command took over 10 s command=market_status ms=12000"}));
}

Task<IpcReply> run_a_minute(CommandCall call) {
  auto clock = call.state<testkit::FakeClock>("clock");
  if (!clock) co_return std::unexpected(clock.error());
  auto minute = (*clock)->sleep_for(60s);
  co_await std::move(minute);
  co_return "done";
}

const std::array kLongTask{as_task("long_job", 1, {}, run_a_minute)};

TEST_F(IpcGuarded, TaskCommandIsTimedOnlyWhileItsTaskIsStarted) {
  auto states = std::make_shared<StateRegistry>();
  states->manage(std::shared_ptr<testkit::FakeClock>(&clock, [](testkit::FakeClock*) {}));
  const CommandDispatcher dispatcher{kLongTask, io.get_executor(), states};
  handle_ipc_call(guard, dispatcher, replies.call("long_job"));
  EXPECT_EQ(guard.in_flight().size(), 0u);
  EXPECT_TRUE(replies.got().empty());
  clock.advance_and_run(io, 61s);
  EXPECT_EQ(replies.got(), Strings{R"(ok: "done")"});
  EXPECT_TRUE(notices.got().empty());
}

TEST(IpcTimingLog, NoticeIsOneLineWithTheCommandUnquoted) {
  if (log::installed_pipeline() != nullptr) GTEST_SKIP() << "logging installed earlier";
  testkit::TempDir folder;
  {
    auto logging = log::init_logging(folder.path());
    ASSERT_TRUE(logging.has_value()) << logging.error();
    log_timing_notice(*finished_notice("market_status", 2500ms));
  }
  std::string text;
  for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
    std::ifstream in(file.path());
    text += std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(text.find(" INFO zolt_app_lib::ipc_timing: IPC command took over 2 s "
                      "command=market_status ms=2500\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace zolt::app
