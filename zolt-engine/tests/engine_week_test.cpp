#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <zolt/core/ist.hpp>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/engine/holidays.hpp>
#include <zolt/engine/position_key.hpp>
#include <zolt/engine/scheduler.hpp>
#include <zolt/store/position_rows.hpp>
#include <zolt/store/positions.hpp>

#include "engine_test_support.hpp"
#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using testing::ist;
using testing::time_of_day;

// The week runs from Monday 08:00 IST to the next Monday 09:00 IST; Tuesday is Holi, one of the
// built-in exchange holidays.
constexpr IstDate kMonday{2026y / 3 / 2};
constexpr IstDate kHoli{2026y / 3 / 3};
constexpr IstDate kNextMonday{2026y / 3 / 9};

const ModeScope kGlobalKill{TradingMode::Live, "global"};

// One pass of the clock duties as the duties after the day roll saw it.
struct ClockPass {
  UtcTime at;
  std::optional<IstDate> remembered_day;
  bool kills_emptied;
};

// Instants are compared as their texts, which a failure shows readably.
Task<void> record_run(Clock& clock, std::vector<std::string>* runs) {
  runs->push_back(format_rfc3339(clock.now()));
  co_return;
}

// The job scheduler and the engine's clock duties on one fake clock over a real store, with the
// start-up's Monday roll taken as done and the built-in holidays loaded.
class EngineWeekIntegration : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    clock->set_wall(ist(kMonday, 8, 0));
    trader->day.day = kMonday;
    ASSERT_TRUE(run(seed_market_holidays(*db)).has_value());
    ASSERT_TRUE(run(engine_reload_holidays(*db, trader->calendar)).has_value());
    ASSERT_TRUE(trader->calendar->is_holiday(kHoli));
    trader->kill.kill_set[kGlobalKill] = true;
    trader->hooks.run_clock_duties = [this](TraderPtr engine, UtcTime now) {
      passes.push_back({now, engine->day.day, engine->kill.kill_set.empty()});
      engine->kill.kill_set[kGlobalKill] = true;  // tripped again for the rest of the day
      return no_later_duties();
    };
  }

  void TearDown() override {
    if (scheduler_started) {
      shutdown.send(true);
      run_until([this] { return scheduler_ended; });
      if (scheduler_failure) ADD_FAILURE() << "the scheduler ended with an exception";
    }
    EngineTest::TearDown();
  }

  // Starts the scheduler with its two jobs, then runs the first clock pass at once.
  void start() {
    std::vector<ScheduledJob> jobs{
        job("pre-market", time_of_day(8, 50), true, &pre_market_runs),
        job("evening", time_of_day(18, 0), false, &evening_runs),
    };
    for (ScheduledJob& each : jobs) {
      each.next_run = next_job_run(each, *trader->calendar, clock->now());
    }
    auto ended = [this](std::exception_ptr failure) {
      scheduler_failure = failure;
      scheduler_ended = true;
    };
    boost::asio::co_spawn(
        io, run_scheduler(std::move(jobs), trader->calendar, shutdown.subscribe(), *clock),
        std::move(ended));
    scheduler_started = true;
    clock_pass();
  }

  // Moves time to `until` one clock-duty period at a time with a pass of the clock duties at
  // each, as the engine's clock task runs them. Each pass ends before time moves on.
  void advance_to(UtcTime until) {
    while (clock->now() < until) {
      clock->advance_and_run(io, kClockDutyPeriod);
      clock_pass();
    }
  }

  void store_position(std::string symbol, std::int64_t quantity, const char* realised) {
    store::Position row = store::position_new("S", {Exchange::NFO, std::move(symbol)},
                                              TradingMode::Paper, Product::Nrml, clock->now());
    row.position.net_quantity = quantity;
    row.position.average_price = Decimal(100);
    row.position.realised_pnl = *Decimal::parse(realised);
    ASSERT_TRUE(run(store::upsert_position(*db, row)).has_value());
  }

  std::vector<std::string> stored_positions() {
    return texts(
        "SELECT tradingsymbol || '|' || realised_pnl || '|' || updated_at FROM position "
        "ORDER BY tradingsymbol");
  }
  std::vector<std::string> monday_performance() {
    return texts("SELECT value FROM app_setting WHERE key = 'perf:2026-03-02:paper:S'");
  }

  std::vector<ClockPass> passes;
  std::vector<std::string> pre_market_runs;
  std::vector<std::string> evening_runs;

 private:
  ScheduledJob job(std::string name, strategy::TimeOfDay at, bool trading_days_only,
                   std::vector<std::string>* runs) {
    auto action = [this, runs] { return record_run(*clock, runs); };
    return ScheduledJob{std::move(name), 120s, at, trading_days_only, action, std::nullopt};
  }
  static Task<TextResult> no_later_duties() { co_return TextResult{}; }

  void clock_pass() {
    auto passed = run(engine_clock_duties(trader, clock->now()));
    EXPECT_TRUE(passed.has_value()) << passed.error();
  }

  Watch<bool> shutdown{false};
  bool scheduler_started = false;
  bool scheduler_ended = false;
  std::exception_ptr scheduler_failure;
};

TEST_F(EngineWeekIntegration, JobsFollowTheTradingDaysAndTheDayRollsOncePerDate) {
  start();
  advance_to(ist(kMonday, 11, 0));
  store_position("OPEN", 25, "-20");
  advance_to(ist(kMonday, 15, 20));
  store_position("FLAT", 0, "150.50");

  advance_to(ist(kHoli, 0, 0));
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(format_rfc3339(passes.back().at), "2026-03-02T18:30:00Z");
  EXPECT_TRUE(passes.back().kills_emptied);
  EXPECT_EQ(monday_performance(), std::vector<std::string>{R"({"realised":"130.50","trades":0})"});
  EXPECT_EQ(stored_positions(),
            std::vector<std::string>{"OPEN|0|" + std::to_string(utc_ms(ist(kHoli, 0, 0)))});
  ASSERT_EQ(trader->positions.size(), 1U) << "positions reloaded";
  EXPECT_TRUE(trader->positions[0].position.realised_pnl.is_zero());

  advance_to(ist(kNextMonday, 9, 0));
  struct Day {
    IstDate date;
    bool pre_market;  // trading days only, at 08:50
    bool evening;     // every day, at 18:00
    bool rolls;       // at the first pass of the date, 00:00:00
  };
  std::vector<std::string> want_pre_market;
  std::vector<std::string> want_evening;
  std::vector<std::string> want_rolls;
  for (const auto& [date, pre_market, evening, rolls] : std::initializer_list<Day>{
           {kMonday, true, true, false},  // rolled at start-up
           {kHoli, false, true, true},
           {2026y / 3 / 4, true, true, true},
           {2026y / 3 / 5, true, true, true},
           {2026y / 3 / 6, true, true, true},
           {2026y / 3 / 7, false, true, true},
           {2026y / 3 / 8, false, true, true},
           {kNextMonday, true, false, true},  // the week ends at 09:00
       }) {
    if (pre_market) want_pre_market.push_back(format_rfc3339(ist(date, 8, 50)));
    if (evening) want_evening.push_back(format_rfc3339(ist(date, 18, 0)));
    if (rolls) want_rolls.push_back(format_rfc3339(ist(date, 0, 0)));
  }
  EXPECT_EQ(pre_market_runs, want_pre_market);
  EXPECT_EQ(evening_runs, want_evening);

  std::vector<std::string> rolled_at;
  std::size_t passes_behind_the_date = 0;
  for (const ClockPass& pass : passes) {
    if (pass.kills_emptied) rolled_at.push_back(format_rfc3339(pass.at));
    if (pass.remembered_day != ist_date(pass.at)) ++passes_behind_the_date;
  }
  EXPECT_EQ(rolled_at, want_rolls);
  EXPECT_EQ(passes_behind_the_date, 0U);

  // Rolled again each night as it stood untouched, never booked again under Monday.
  EXPECT_EQ(stored_positions(),
            std::vector<std::string>{"OPEN|0|" + std::to_string(utc_ms(ist(kNextMonday, 0, 0)))});
  EXPECT_EQ(monday_performance(), std::vector<std::string>{R"({"realised":"130.50","trades":0})"});
}

}  // namespace
}  // namespace zolt::engine
