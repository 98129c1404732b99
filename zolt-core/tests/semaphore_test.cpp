#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <memory>
#include <string>
#include <vector>
#include <zolt/core/semaphore.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

using Strings = std::vector<std::string>;

class SemaphoreTest : public ::testing::Test {
 protected:
  // Acquires n permits, notes the name and keeps the permits until the test drops them.
  Task<void> take(Semaphore& semaphore, std::string name, std::size_t n) {
    auto permit = co_await semaphore.acquire(n);
    order.push_back(name);
    held.push_back(std::move(permit));
  }

  test::TaskProbe<void>& spawn(Semaphore& semaphore, std::string name, std::size_t n) {
    probes.push_back(test::probe(io, take(semaphore, std::move(name), n)));
    return *probes.back();
  }

  void settle() { test::settle(io); }

  std::vector<std::unique_ptr<test::TaskProbe<void>>> probes;
  boost::asio::io_context io;
  Strings order;
  std::vector<Semaphore::Permit> held;
};

TEST_F(SemaphoreTest, ServesWaitersInArrivalOrderAndTheHeadHoldsBackSmallerRequests) {
  Semaphore semaphore(0);
  spawn(semaphore, "a", 2);
  spawn(semaphore, "b", 1);
  spawn(semaphore, "c", 1);
  settle();

  semaphore.release(1);  // b would fit, but a is ahead
  settle();
  EXPECT_EQ(order, Strings{});
  EXPECT_EQ(semaphore.available(), 1u);

  semaphore.release(1);
  settle();
  EXPECT_EQ(order, Strings{"a"});

  semaphore.release(2);
  settle();
  EXPECT_EQ(order, (Strings{"a", "b", "c"}));
  EXPECT_EQ(semaphore.available(), 0u);

  held.clear();
  EXPECT_EQ(semaphore.available(), 4u);
}

TEST_F(SemaphoreTest, TryAcquireNeverJumpsTheQueue) {
  Semaphore semaphore(1);
  spawn(semaphore, "a", 2);
  settle();

  EXPECT_FALSE(semaphore.try_acquire(1));
  EXPECT_EQ(semaphore.available(), 1u);

  semaphore.release(1);
  settle();
  EXPECT_EQ(order, Strings{"a"});
  EXPECT_FALSE(semaphore.try_acquire(1));
  held.clear();
  EXPECT_TRUE(semaphore.try_acquire(2));
}

TEST_F(SemaphoreTest, CancelledWaiterLeavesTheQueueAndTakesNothing) {
  Semaphore semaphore(1);
  auto& a = spawn(semaphore, "a", 2);
  auto& b = spawn(semaphore, "b", 1);
  settle();
  EXPECT_EQ(order, Strings{});

  a.cancel();  // the head goes, so b fits now
  settle();
  EXPECT_TRUE(a.aborted());
  EXPECT_TRUE(b.succeeded());
  EXPECT_EQ(order, Strings{"b"});
  EXPECT_EQ(semaphore.available(), 0u);

  held.clear();
  EXPECT_EQ(semaphore.available(), 1u);
}

TEST_F(SemaphoreTest, PermitsComeBackOnDestructionReleaseAndAssignment) {
  Semaphore semaphore(3);
  auto first = *semaphore.try_acquire(2);
  EXPECT_EQ(first.count(), 2u);
  EXPECT_EQ(semaphore.available(), 1u);

  auto moved = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(semaphore.available(), 1u);
  moved.release();
  moved.release();
  EXPECT_EQ(semaphore.available(), 3u);

  {
    auto all = *semaphore.try_acquire(3);
    all = *semaphore.try_acquire(0);
    EXPECT_EQ(semaphore.available(), 3u);
    auto again = *semaphore.try_acquire(3);
    EXPECT_EQ(semaphore.available(), 0u);
  }
  EXPECT_EQ(semaphore.available(), 3u);
}

TEST_F(SemaphoreTest, PermitsHandedToAWaiterThatNeverRunsAreGivenBack) {
  Semaphore semaphore(0);
  {
    std::unique_ptr<test::TaskProbe<void>> waiter;
    boost::asio::io_context other;
    waiter = test::probe(other, take(semaphore, "a", 1));
    other.poll();
    semaphore.release(1);  // handed over, but `other` never runs the waiter again
  }
  EXPECT_EQ(order, Strings{});
  EXPECT_EQ(semaphore.available(), 1u);
}

TEST_F(SemaphoreTest, DestroyingTheSemaphoreEndsItsWaiters) {
  auto semaphore = std::make_unique<Semaphore>(1);
  auto permit = *semaphore->try_acquire(1);
  auto& a = spawn(*semaphore, "a", 1);
  settle();

  semaphore.reset();
  settle();
  EXPECT_TRUE(a.aborted());
  permit.release();  // outliving the semaphore is harmless
}

}  // namespace
}  // namespace zolt
