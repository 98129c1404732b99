#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <stdexcept>
#include <string>
#include <vector>
#include <zolt/core/interval.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

class BurstIntervalTest : public ::testing::Test {
 protected:
  long seconds(SteadyTime t) const {
    return std::chrono::duration_cast<std::chrono::seconds>(t - start).count();
  }

  // Takes `count` ticks, first lying idle for `late`; notes "<due>@<delivered>" in seconds.
  Task<Strings> consume(BurstInterval& interval, int count, Milliseconds late) {
    Strings ticks;
    co_await clock.sleep_for(late);
    for (int i = 0; i < count; ++i) {
      const auto due = co_await interval.tick();
      ticks.push_back(std::to_string(seconds(due)) + "@" +
                      std::to_string(seconds(clock.steady_now())));
    }
    co_return ticks;
  }

  boost::asio::io_context io;
  testkit::FakeClock clock{UtcTime{}};
  SteadyTime start = clock.steady_now();
};

TEST_F(BurstIntervalTest, TicksAtOnceAndThenEveryPeriod) {
  BurstInterval interval(clock, 10s);
  auto probe = test::probe(io, consume(interval, 3, 0ms));
  clock.advance_and_run(io, 25s);
  EXPECT_EQ(probe->value(), (Strings{"0@0", "10@10", "20@20"}));
}

TEST_F(BurstIntervalTest, LateConsumerGetsTheMissedTicksInABurstThenTheScheduleResumes) {
  BurstInterval interval(clock, 10s);
  auto probe = test::probe(io, consume(interval, 5, 35s));
  clock.advance_and_run(io, 60s);
  EXPECT_EQ(probe->value(), (Strings{"0@35", "10@35", "20@35", "30@35", "40@40"}));
}

TEST_F(BurstIntervalTest, CancelledWaitConsumesNoTick) {
  BurstInterval interval(clock, 10s);
  auto first = test::probe(io, interval.tick());
  auto waiting = test::probe(io, consume(interval, 1, 0ms));
  clock.advance_and_run(io, 0ms);
  EXPECT_EQ(seconds(first->value()), 0);

  clock.advance_and_run(io, 5s);
  waiting->cancel();
  clock.advance_and_run(io, 0ms);
  EXPECT_TRUE(waiting->aborted());

  auto next = test::probe(io, consume(interval, 1, 0ms));
  clock.advance_and_run(io, 10s);
  EXPECT_EQ(next->value(), Strings{"10@10"});
}

TEST_F(BurstIntervalTest, RefusesAPeriodThatIsNotPositive) {
  for (auto period : {0ms, -1ms}) {
    EXPECT_THROW(BurstInterval(clock, period), std::invalid_argument) << period.count();
  }
}

}  // namespace
}  // namespace zolt
