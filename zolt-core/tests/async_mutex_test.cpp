#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <zolt/core/async_mutex.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

Task<void> yield() {
  co_await boost::asio::post(co_await boost::asio::this_coro::executor, boost::asio::use_awaitable);
}

class AsyncMutexTest : public ::testing::Test {
 protected:
  // Takes the lock, notes the name and holds the lock across a suspension.
  Task<void> visit(std::string name) {
    auto guard = co_await mutex.lock();
    order.push_back(name);
    co_await yield();
  }

  template <class T>
  test::TaskProbe<T>& spawn(Task<T> task) {
    auto probe = test::probe(io, std::move(task));
    auto& result = *probe;
    probes.push_back(std::shared_ptr<void>(std::move(probe)));
    return result;
  }

  void settle() { test::settle(io); }

  std::vector<std::shared_ptr<void>> probes;
  boost::asio::io_context io;
  testkit::FakeClock clock{UtcTime{}};
  AsyncMutex mutex;
  Strings order;
};

TEST_F(AsyncMutexTest, WaitersAcquireInArrivalOrder) {
  auto holder = mutex.try_lock();
  ASSERT_TRUE(holder);
  for (const char* name : {"a", "b", "c"}) spawn(visit(name));
  settle();
  EXPECT_FALSE(mutex.try_lock());

  holder->unlock();
  for (const char* name : {"d", "e"}) spawn(visit(name));  // behind a, b and c
  settle();
  EXPECT_EQ(order, (Strings{"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(mutex.try_lock());
}

TEST_F(AsyncMutexTest, UnlockHandsTheLockToTheNextWaiterNotToTryLock) {
  auto holder = mutex.try_lock();
  spawn(visit("a"));
  settle();

  holder->unlock();
  EXPECT_FALSE(holder->owns_lock());
  EXPECT_FALSE(mutex.try_lock());  // a owns it already, though it has not run yet
  settle();
  EXPECT_EQ(order, Strings{"a"});
  EXPECT_TRUE(mutex.try_lock());
}

TEST_F(AsyncMutexTest, CancelledWaiterLeavesTheQueueAndNeverHoldsTheLock) {
  auto holder = mutex.try_lock();
  auto& a = spawn(visit("a"));
  auto& b = spawn(visit("b"));
  settle();

  a.cancel();
  settle();
  EXPECT_TRUE(a.aborted());

  holder.reset();
  settle();
  EXPECT_TRUE(b.succeeded());
  EXPECT_EQ(order, Strings{"b"});
  EXPECT_TRUE(mutex.try_lock());
}

// Races the lock against a five-second timer; the loser of the race is cancelled.
Task<std::string> lock_or_give_up(AsyncMutex& mutex, Clock& clock, Strings& order) {
  using namespace boost::asio::experimental::awaitable_operators;
  auto won = co_await (mutex.lock() || clock.sleep_for(5s));
  if (won.index() == 1) co_return "gave up";
  order.push_back("racer");
  co_return "locked";
}

TEST_F(AsyncMutexTest, WaiterThatLosesARaceWithATimerLeavesTheQueue) {
  auto holder = mutex.try_lock();
  auto& racer = spawn(lock_or_give_up(mutex, clock, order));
  clock.advance_and_run(io, 5s);
  EXPECT_EQ(racer.value(), "gave up");

  holder.reset();
  EXPECT_TRUE(mutex.try_lock());
}

TEST_F(AsyncMutexTest, LockHandedToAWaiterCancelledBeforeItRunsPassesOn) {
  auto holder = mutex.try_lock();
  auto& racer = spawn(lock_or_give_up(mutex, clock, order));
  spawn(visit("b"));
  settle();

  // The timer fires first, then the lock is handed to the racer before it runs again: the race
  // is lost, so the lock it was given must go on to b.
  clock.advance(5s);
  holder.reset();
  settle();
  EXPECT_EQ(racer.value(), "gave up");
  EXPECT_EQ(order, Strings{"b"});
  EXPECT_TRUE(mutex.try_lock());
}

// Whether lock_for() won the lock, and how long it waited on the clock.
Task<std::pair<bool, Milliseconds>> timed_lock(AsyncMutex& mutex, Clock& clock,
                                               Milliseconds timeout) {
  const auto start = clock.steady_now();
  const bool acquired = (co_await mutex.lock_for(timeout, clock)).has_value();
  co_return std::pair{acquired,
                      std::chrono::duration_cast<Milliseconds>(clock.steady_now() - start)};
}

TEST_F(AsyncMutexTest, LockForWaitsAtMostTheTimeout) {
  struct Case {
    const char* name;
    bool held;
    std::optional<Milliseconds> released_after;
    Milliseconds timeout;
    std::pair<bool, Milliseconds> want;
  };
  for (const auto& c : {
           Case{"free with no time to wait", false, std::nullopt, 0ms, {true, 0ms}},
           Case{"held with no time to wait", true, std::nullopt, 0ms, {false, 0ms}},
           Case{"released in time", true, 2s, 5s, {true, 2s}},
           Case{"released too late", true, 6s, 5s, {false, 5s}},
           Case{"never released", true, std::nullopt, 5s, {false, 5s}},
       }) {
    SCOPED_TRACE(c.name);
    auto holder = c.held ? mutex.try_lock() : std::nullopt;
    auto& waiter = spawn(timed_lock(mutex, clock, c.timeout));
    settle();
    if (c.released_after) {
      clock.advance_and_run(io, *c.released_after);
      holder.reset();
    }
    clock.advance_and_run(io, 10s);
    EXPECT_EQ(waiter.value(), c.want);
    holder.reset();
    EXPECT_TRUE(mutex.try_lock());  // nothing left holding or queued
  }
}

TEST_F(AsyncMutexTest, DestroyingTheMutexEndsItsWaiters) {
  auto doomed = std::make_unique<AsyncMutex>();
  auto holder = doomed->try_lock();
  auto& a = spawn(doomed->lock());
  settle();

  doomed.reset();
  settle();
  EXPECT_TRUE(a.aborted());
  holder.reset();  // outliving the mutex is harmless
}

TEST(AsyncMutexContention, KeepsOutOtherThreadsAndCountsEveryIncrement) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 1000;
  boost::asio::io_context io(kThreads);
  AsyncMutex mutex;
  long counter = 0;  // deliberately unsynchronised: only the mutex protects it
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};

  for (int i = 0; i < kThreads; ++i) {
    // Half of the workers run on strands, half straight on the multi-threaded context.
    auto executor = i % 2 ? boost::asio::any_io_executor(boost::asio::make_strand(io))
                          : boost::asio::any_io_executor(io.get_executor());
    boost::asio::co_spawn(
        executor,
        [&]() -> Task<void> {
          for (int round = 0; round < kRounds; ++round) {
            auto guard = co_await mutex.lock();
            if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
            const long seen = counter;
            if (round % 16 == 0)
              co_await yield();  // hold the lock across a suspension now and then
            counter = seen + 1;
            inside.fetch_sub(1);
          }
        },
        boost::asio::detached);
  }
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([&io] { io.run(); });
  }
  EXPECT_EQ(counter, kThreads * kRounds);
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_TRUE(mutex.try_lock());
}

}  // namespace
}  // namespace zolt
