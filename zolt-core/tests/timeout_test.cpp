#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <stdexcept>
#include <string>
#include <zolt/core/timeout.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

using namespace std::chrono_literals;

class WithTimeoutTest : public ::testing::Test {
 protected:
  // Sleeps `duration`, then returns `value`; notes whether it was cancelled instead.
  Task<int> slow(Milliseconds duration, int value) {
    try {
      co_await clock.sleep_for(duration);
    } catch (const boost::system::system_error&) {
      op_cancelled = true;
      throw;
    }
    co_return value;
  }

  Task<void> slow_void(Milliseconds duration) { co_await slow(duration, 0); }

  Task<int> fail_at_once() {
    throw std::runtime_error("disk gone");
    co_return 0;
  }

  // What with_timeout gave and when, in clock time since the start.
  template <class T>
  Task<std::string> timed(Task<std::expected<T, TimedOut>> op) {
    const auto start = clock.steady_now();
    auto result = co_await std::move(op);
    const auto elapsed = std::chrono::duration_cast<Milliseconds>(clock.steady_now() - start);
    std::string what = "timed out";
    if (result) {
      if constexpr (std::is_void_v<T>) {
        what = "done";
      } else {
        what = std::to_string(*result);
      }
    }
    co_return what + " at " + std::to_string(elapsed.count()) + "ms";
  }

  std::unique_ptr<test::TaskProbe<std::string>> run(Task<std::string> task) {
    auto probe = test::probe(io, std::move(task));
    clock.advance_and_run(io, 10s);
    return probe;
  }

  boost::asio::io_context io;
  testkit::FakeClock clock{UtcTime{}};
  bool op_cancelled = false;
};

TEST_F(WithTimeoutTest, GivesTheResultOrTimesOutAndCancelsTheOperation) {
  struct Case {
    const char* name;
    Milliseconds takes;
    Milliseconds timeout;
    std::string want;
    bool cancelled;
  };
  for (const auto& c : {
           Case{"in time", 2s, 5s, "7 at 2000ms", false},
           Case{"too slow", 6s, 5s, "timed out at 5000ms", true},
           Case{"no time at all", 1ms, 0ms, "timed out at 0ms", true},
       }) {
    SCOPED_TRACE(c.name);
    op_cancelled = false;
    auto probe = run(timed(with_timeout(slow(c.takes, 7), c.timeout, clock)));
    EXPECT_EQ(probe->value(), c.want);
    EXPECT_EQ(op_cancelled, c.cancelled);
  }
}

TEST_F(WithTimeoutTest, WorksForOperationsWithoutAResult) {
  EXPECT_EQ(run(timed(with_timeout(slow_void(1s), 5s, clock)))->value(), "done at 1000ms");
  EXPECT_EQ(run(timed(with_timeout(slow_void(9s), 5s, clock)))->value(), "timed out at 5000ms");
}

TEST_F(WithTimeoutTest, ExceptionOfTheOperationComesBackAtOnce) {
  auto probe = test::probe(io, with_timeout(fail_at_once(), 5s, clock));
  clock.advance_and_run(io, 0ms);
  ASSERT_TRUE(probe->done());
  EXPECT_THROW(std::rethrow_exception(probe->error()), std::runtime_error);
}

TEST_F(WithTimeoutTest, CancellingTheCallerCancelsTheOperationAndIsNoTimeout) {
  auto probe = test::probe(io, with_timeout(slow(9s, 7), 5s, clock));
  clock.advance_and_run(io, 1s);
  probe->cancel();
  clock.advance_and_run(io, 0ms);
  EXPECT_TRUE(probe->aborted());
  EXPECT_TRUE(op_cancelled);
  EXPECT_EQ(clock.sleeper_count(), 0u);
}

}  // namespace
}  // namespace zolt
