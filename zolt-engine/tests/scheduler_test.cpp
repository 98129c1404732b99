#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/engine/scheduler.hpp>
#include <zolt/testkit/log_capture.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// When the runs of a job began and ended, on the wall clock.
struct Runs {
  std::vector<UtcTime> started;
  std::vector<UtcTime> finished;
};

Task<void> record_run(std::shared_ptr<Runs> runs, Clock& clock, Milliseconds busy) {
  runs->started.push_back(clock.now());
  if (busy > 0ms) co_await clock.sleep_for(busy);
  runs->finished.push_back(clock.now());
}

// A scheduler on its own io_context and fake clock.
class SchedulerRig {
 public:
  // Turns the shutdown signal on and expects the task to have ended without a failure.
  void stop() {
    shutdown.send(true);
    run_ready();
    EXPECT_TRUE(outcome->ended);
    if (outcome->failure) std::rethrow_exception(outcome->failure);
  }

  // The pre-market check as registered at start-up, recording its runs.
  ScheduledJob job(bool trading_days_only = true, Milliseconds busy = 0ms) {
    return ScheduledJob{"pre-market-check",
                        120s,
                        time_of_day(8, 50),
                        trading_days_only,
                        [this, busy] { return record_run(runs, *clock, busy); },
                        std::nullopt};
  }

  // Starts the scheduler at `wall` with each job's first run planned from then.
  void start(UtcTime wall, std::vector<ScheduledJob> jobs) {
    clock.emplace(wall);
    for (auto& each : jobs) each.next_run = next_job_run(each, *calendar, clock->now());
    boost::asio::co_spawn(io,
                          run_scheduler(std::move(jobs), calendar, shutdown.subscribe(), *clock),
                          [outcome = outcome](std::exception_ptr failure) {
                            outcome->failure = failure;
                            outcome->ended = true;
                          });
    run_ready();
  }

  void advance(Milliseconds step) { clock->advance_and_run(io, step); }
  void run_ready() {
    io.restart();
    while (io.poll() != 0) {
    }
  }

  struct Outcome {
    bool ended = false;
    std::exception_ptr failure;
  };

  std::shared_ptr<MarketCalendar> calendar = std::make_shared<MarketCalendar>();
  Watch<bool> shutdown{false};
  std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
  std::shared_ptr<Runs> runs = std::make_shared<Runs>();
  boost::asio::io_context io;
  std::optional<testkit::FakeClock> clock;  // after io: its sleepers unwind through io
};

class Scheduler : public ::testing::Test, protected SchedulerRig {
 protected:
  void TearDown() override { stop(); }
};

TEST(SchedulerPlan, NextRunIsStrictlyAfterNowOnAQualifyingDay) {
  struct Case {
    const char* what;
    std::set<IstDate> holidays;
    bool every_day_trades;
    bool trading_days_only;
    strategy::TimeOfDay at;
    UtcTime now;
    std::optional<UtcTime> want;
  };
  const auto at_0850 = time_of_day(8, 50);
  for (const auto& [what, holidays, every_day, trading_only, at, now, want] :
       std::initializer_list<Case>{
           {"a second before",
            {},
            false,
            true,
            at_0850,
            ist(kMonday, 8, 49, 59),
            ist(kMonday, 8, 50)},
           {"exactly at the time",
            {},
            false,
            true,
            at_0850,
            ist(kMonday, 8, 50),
            ist(kTuesday, 8, 50)},
           {"friday after the time",
            {},
            false,
            true,
            at_0850,
            ist(kFriday, 9, 0),
            ist(kNextMonday, 8, 50)},
           {"over a weekend and holidays",
            {kNextMonday, 2026y / 1 / 13},
            false,
            true,
            at_0850,
            ist(kFriday, 9, 0),
            ist(2026y / 1 / 14, 8, 50)},
           {"every calendar day",
            {},
            false,
            false,
            at_0850,
            ist(kSaturday, 10, 0),
            ist(kSunday, 8, 50)},
           {"a calendar that trades every day",
            {},
            true,
            true,
            at_0850,
            ist(kSaturday, 10, 0),
            ist(kSunday, 8, 50)},
           {"midnight IST is 18:30 UTC",
            {},
            false,
            false,
            time_of_day(0, 0),
            ist(kMonday, 23, 59, 59, 999),
            *parse_rfc3339("2026-01-05T18:30:00Z")},
           {"the 400th date", weekdays_between(kMonday, 2027y / 2 / 7), false, true, at_0850,
            ist(kMonday, 8, 0), ist(2027y / 2 / 8, 8, 50)},
           {"no trading day within 400 dates", weekdays_between(kMonday, 2027y / 2 / 8), false,
            true, at_0850, ist(kMonday, 8, 0), std::nullopt}}) {
    MarketCalendar calendar;
    calendar.replace_holidays(holidays);
    calendar.set_trading_every_day(every_day);
    const ScheduledJob planned{"job", 120s, at, trading_only, {}, std::nullopt};
    const std::optional<PreciseTime> got = next_job_run(planned, calendar, now);
    EXPECT_EQ(got, want ? std::optional<PreciseTime>(*want) : std::nullopt) << what;
  }
}

TEST_F(Scheduler, RunsAtThePlannedInstantThenOnTheNextTradingDay) {
  calendar->replace_holidays({kNextMonday});
  start(ist(kFriday, 8, 49, 59), {job()});
  advance(999ms);
  EXPECT_TRUE(runs->started.empty());
  advance(1ms);
  EXPECT_EQ(runs->started, std::vector<UtcTime>{ist(kFriday, 8, 50)});
  advance(std::chrono::days{4});
  EXPECT_EQ(runs->started, (std::vector<UtcTime>{ist(kFriday, 8, 50), ist(2026y / 1 / 13, 8, 50)}));
}

TEST_F(Scheduler, JobForEveryDayRunsOnWeekendsToo) {
  start(ist(kFriday, 8, 49, 59), {job(false)});
  advance(std::chrono::days{3} + 1s);
  EXPECT_EQ(runs->started, (std::vector<UtcTime>{ist(kFriday, 8, 50), ist(kSaturday, 8, 50),
                                                 ist(kSunday, 8, 50), ist(kNextMonday, 8, 50)}));
}

TEST(SchedulerLateWake, RunsWithinTheGraceAndSkipsBeyondIt) {
  struct Case {
    UtcTime woke;
    bool runs;
  };
  for (auto [woke, late_run] : std::initializer_list<Case>{{ist(kMonday, 8, 52, 0), true},
                                                           {ist(kMonday, 8, 52, 0, 1), false},
                                                           {ist(kMonday, 8, 52, 1), false}}) {
    SchedulerRig rig;
    rig.start(ist(kMonday, 8, 49, 59), {rig.job()});
    // The computer sleeps through 08:50 and the scheduler wakes late.
    rig.clock->set_wall(woke - 1s);
    rig.advance(1s);
    std::vector<UtcTime> want;
    if (late_run) want.push_back(woke);
    EXPECT_EQ(rig.runs->started, want) << format_rfc3339(woke);
    // Planned afresh from the late wake: the next trading day, once.
    rig.advance(std::chrono::days{1});
    want.push_back(ist(kTuesday, 8, 50));
    EXPECT_EQ(rig.runs->started, want) << format_rfc3339(woke);
    rig.stop();
  }
}

TEST_F(Scheduler, NoticesAClockJumpWithinThirtySeconds) {
  start(ist(kMonday, 9, 0), {job()});  // planned for Tuesday 08:50
  clock->set_wall(ist(kTuesday, 8, 49, 50));
  advance(10s);
  EXPECT_TRUE(runs->started.empty());
  advance(20s);
  EXPECT_EQ(runs->started, std::vector<UtcTime>{ist(kTuesday, 8, 50, 20)});
}

TEST_F(Scheduler, NeverWaitsForARun) {
  start(ist(kMonday, 8, 49, 59), {job(true, 25h)});
  advance(std::chrono::days{1} + 1s);
  EXPECT_EQ(runs->started, (std::vector<UtcTime>{ist(kMonday, 8, 50), ist(kTuesday, 8, 50)}));
  EXPECT_TRUE(runs->finished.empty());
  advance(1h);
  EXPECT_EQ(runs->finished, std::vector<UtcTime>{ist(kTuesday, 9, 50)});
}

TEST_F(Scheduler, FalseOnTheShutdownSignalKeepsItRunning) {
  start(ist(kMonday, 8, 49, 0), {job()});
  shutdown.send(false);
  advance(1min);
  EXPECT_FALSE(outcome->ended);
  EXPECT_EQ(runs->started, std::vector<UtcTime>{ist(kMonday, 8, 50)});
  shutdown.send(true);
  run_ready();
  EXPECT_TRUE(outcome->ended);
}

TEST_F(Scheduler, EndsWhenTheSignalsSenderIsGone) {
  start(ist(kMonday, 8, 49, 0), {job()});
  shutdown.close();
  run_ready();
  EXPECT_TRUE(outcome->ended);
  advance(1min);
  EXPECT_TRUE(runs->started.empty());
}

TEST_F(Scheduler, LogsEachRunAndEachSkip) {
  const testkit::LogCapture capture;
  start(ist(kMonday, 8, 49, 59), {job()});
  advance(1s);
  clock->set_wall(ist(kTuesday, 8, 53));
  advance(30s);
  ASSERT_EQ(runs->started.size(), 1U);
  for (const char* line :
       {" INFO zolt_engine::scheduler: scheduler: running job job=\"pre-market-check\"",
        " WARN zolt_engine::scheduler: scheduler: skipped job (woke too late) "
        "job=\"pre-market-check\""}) {
    EXPECT_EQ(capture.count_ending_with(line), 1U) << line;
  }
}

}  // namespace
}  // namespace zolt::engine
