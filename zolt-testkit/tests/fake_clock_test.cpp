#include <gtest/gtest.h>

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/system/system_error.hpp>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <zolt/core/rfc3339.hpp>
#include <zolt/testkit/fake_clock.hpp>

namespace zolt::testkit {
namespace {

using namespace std::chrono_literals;

const UtcTime kStart = *parse_rfc3339("2025-01-30T18:29:00Z");

class FakeClockTest : public ::testing::Test {
 protected:
  // Sleeps, then notes "<name>@<seconds since start>", or "<name> aborted" when cancelled.
  Task<void> sleeper(std::string name, Milliseconds duration) {
    try {
      co_await clock.sleep_for(duration);
      events.push_back(name + "@" + std::to_string(elapsed_seconds()));
    } catch (const boost::system::system_error& e) {
      events.push_back(
          name + (e.code() == boost::asio::error::operation_aborted ? " aborted" : " failed"));
    }
  }

  void spawn(std::string name, Milliseconds duration) {
    boost::asio::co_spawn(io, sleeper(std::move(name), duration), boost::asio::detached);
  }

  long elapsed_seconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(clock.steady_now() - SteadyTime{})
        .count();
  }

  void run_ready() {
    io.restart();
    io.poll();
  }

  boost::asio::io_context io;
  FakeClock clock{kStart};  // after io: sleepers still waiting unwind through io
  std::vector<std::string> events;
};

TEST_F(FakeClockTest, WakesDueSleepersInDeadlineOrderOnTheirExecutor) {
  spawn("a", 30s);
  spawn("b", 10s);
  spawn("c", 20s);
  spawn("d", 10s);
  spawn("now", 0s);
  run_ready();
  EXPECT_EQ(events, (std::vector<std::string>{"now@0"}));
  EXPECT_EQ(clock.sleeper_count(), 4u);

  clock.advance(20s);
  EXPECT_EQ(clock.sleeper_count(), 1u);
  EXPECT_EQ(events.size(), 1u) << "completions run on the sleepers' executor, not in advance()";
  run_ready();
  EXPECT_EQ(events, (std::vector<std::string>{"now@0", "b@20", "d@20", "c@20"}));

  clock.advance(9999ms);
  run_ready();
  EXPECT_EQ(events.back(), "c@20");
  clock.advance(1ms);
  run_ready();
  EXPECT_EQ(events.back(), "a@30");
  EXPECT_EQ(clock.sleeper_count(), 0u);
}

TEST_F(FakeClockTest, WallMovesWithSteadyTimeAndJumpsAlone) {
  EXPECT_EQ(clock.now(), kStart);
  EXPECT_EQ(clock.now_ms(), utc_ms(kStart));
  spawn("roll", 90s);
  run_ready();
  clock.advance(59'999ms);
  EXPECT_EQ(format_rfc3339(clock.now()), "2025-01-30T18:29:59.999Z");
  clock.advance(1ms);
  EXPECT_EQ(format_rfc3339(clock.now()), "2025-01-30T18:30:00Z");

  // A jump of the wall clock wakes no sleeper and leaves steady time alone.
  clock.set_wall(kStart + 24h);
  run_ready();
  EXPECT_EQ(format_rfc3339(clock.now()), "2025-01-31T18:29:00Z");
  EXPECT_EQ(elapsed_seconds(), 60);
  EXPECT_TRUE(events.empty());
  clock.advance(30s);
  run_ready();
  EXPECT_EQ(format_rfc3339(clock.now()), "2025-01-31T18:29:30Z");
  EXPECT_EQ(events, (std::vector<std::string>{"roll@90"}));
}

TEST_F(FakeClockTest, CancelledSleeperIsRemovedAndNeverFires) {
  boost::asio::cancellation_signal cancel;
  boost::asio::co_spawn(io, sleeper("cancelled", 10s),
                        boost::asio::bind_cancellation_slot(cancel.slot(), boost::asio::detached));
  spawn("kept", 10s);
  run_ready();
  ASSERT_EQ(clock.sleeper_count(), 2u);

  // co_spawn hands the signal to the coroutine on its executor.
  cancel.emit(boost::asio::cancellation_type::terminal);
  run_ready();
  EXPECT_EQ(clock.sleeper_count(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"cancelled aborted"}));

  clock.advance_and_run(io, 1h);
  EXPECT_EQ(events, (std::vector<std::string>{"cancelled aborted", "kept@10"}));
}

TEST_F(FakeClockTest, CoroutineStillAsleepAtTeardownIsFreed) {
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  {
    FakeClock short_lived{kStart};
    boost::asio::co_spawn(
        io,
        [&short_lived, held = std::move(held)]() -> Task<void> {
          co_await short_lived.sleep_for(1h);
        },
        boost::asio::detached);
    run_ready();
    ASSERT_EQ(short_lived.sleeper_count(), 1u);
  }
  run_ready();
  EXPECT_TRUE(watch.expired());
}

TEST_F(FakeClockTest, FiveMinutesOfPeriodicCoroutinesRunAtOnce) {
  std::vector<long> every_second;
  std::vector<long> every_seven;
  const auto periodic = [this](Milliseconds period, std::vector<long>& wakes) -> Task<void> {
    for (;;) {
      co_await clock.sleep_for(period);
      wakes.push_back(elapsed_seconds());
    }
  };
  boost::asio::co_spawn(io, periodic(1s, every_second), boost::asio::detached);
  boost::asio::co_spawn(io, periodic(7s, every_seven), boost::asio::detached);
  spawn("once", 150s);

  clock.advance_and_run(io, 300s);

  ASSERT_EQ(every_second.size(), 300u);
  EXPECT_EQ(every_second.front(), 1);
  EXPECT_EQ(every_second.back(), 300);
  std::vector<long> sevens;
  for (long s = 7; s <= 300; s += 7) sevens.push_back(s);
  EXPECT_EQ(every_seven, sevens);
  EXPECT_EQ(events, (std::vector<std::string>{"once@150"}));
  EXPECT_EQ(clock.now(), kStart + 300s);
  EXPECT_EQ(clock.sleeper_count(), 2u);
}

TEST_F(FakeClockTest, AdvancedFromAnotherThreadThanTheSleeper) {
  auto work = boost::asio::make_work_guard(io);
  std::thread runner([this] { io.run(); });
  std::promise<UtcTime> woke;
  boost::asio::co_spawn(
      io,
      [&]() -> Task<void> {
        co_await clock.sleep_for(5s);
        woke.set_value(clock.now());
      },
      boost::asio::detached);
  while (clock.sleeper_count() == 0) std::this_thread::yield();
  clock.advance(5s);
  EXPECT_EQ(woke.get_future().get(), kStart + 5s);
  work.reset();
  runner.join();
}

}  // namespace
}  // namespace zolt::testkit
