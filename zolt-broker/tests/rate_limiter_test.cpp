#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include <zolt/broker/rate_limiter.hpp>
#include <zolt/core/timeout.hpp>

#include "async_fixture.hpp"

namespace zolt::broker {
namespace {

using namespace std::chrono_literals;

class RateLimiterPacing : public ::testing::Test, protected testing::AsyncFixture {
 protected:
  // Acquires a slot and notes the fake time at which it came.
  Task<void> take_slot(std::shared_ptr<RateLimiter> limiter) {
    auto slot = rate_limiter_acquire(std::move(limiter));
    co_await std::move(slot);
    slot_times.push_back(elapsed());
  }

  std::vector<Milliseconds> slot_times;
};

TEST_F(RateLimiterPacing, FirstCallerGoesAtOnceAndTouchesNoCounter) {
  auto limiter = rate_limiter_new(8, clock);
  spawn(take_slot(limiter));
  EXPECT_EQ(slot_times, std::vector<Milliseconds>{0ms});
  EXPECT_EQ(rate_limiter_stats(*limiter), (LimiterStats{8, 0, 0, 0}));
}

TEST_F(RateLimiterPacing, CallersArrivingTogetherGetEvenlySpacedSlotsInArrivalOrder) {
  auto limiter = rate_limiter_new(8, clock);
  for (int i = 0; i < 3; ++i) spawn(take_slot(limiter));
  EXPECT_EQ(rate_limiter_stats(*limiter), (LimiterStats{8, 2, 2, 250}));
  advance(1s);
  EXPECT_EQ(slot_times, (std::vector<Milliseconds>{0ms, 125ms, 250ms}));
  EXPECT_EQ(rate_limiter_stats(*limiter), (LimiterStats{8, 0, 2, 250}));
}

TEST_F(RateLimiterPacing, AllowanceGivesTheSpacing) {
  struct Case {
    std::uint32_t per_second;
    std::chrono::nanoseconds spacing;
    std::uint32_t reported;
  };
  for (const auto& [per_second, spacing, reported] : std::initializer_list<Case>{
           {0, 1s, 1}, {1, 1s, 1}, {3, 333'333'333ns, 3}, {8, 125ms, 8}, {50, 20ms, 50}}) {
    const RateLimiter limiter(per_second, clock);
    EXPECT_EQ(limiter.spacing(), spacing) << per_second;
    EXPECT_EQ(rate_limiter_stats(limiter).per_second, reported) << per_second;
  }
}

TEST_F(RateLimiterPacing, NoCreditBuildsUpWhileIdle) {
  auto limiter = rate_limiter_new(50, clock);
  spawn(take_slot(limiter));
  advance(5s);
  spawn(take_slot(limiter));
  spawn(take_slot(limiter));
  advance(1s);
  EXPECT_EQ(slot_times, (std::vector<Milliseconds>{0ms, 5000ms, 5020ms}));
}

// A caller that gives up while asleep keeps its slot used: the callers behind it keep their
// places, and only the sleeper count forgets it.
TEST_F(RateLimiterPacing, AnAbandonedCallerStillUsesItsSlot) {
  auto limiter = rate_limiter_new(8, clock);
  spawn(take_slot(limiter));
  auto acquire = rate_limiter_acquire(limiter);
  auto abandoned = spawn(with_timeout(std::move(acquire), 50ms, clock));
  EXPECT_EQ(rate_limiter_stats(*limiter).waiting_now, 1u);
  advance(60ms);
  ASSERT_TRUE(abandoned->done);
  EXPECT_FALSE(abandoned->value->has_value()) << "the wait was cut off";
  EXPECT_EQ(rate_limiter_stats(*limiter), (LimiterStats{8, 0, 1, 125}));
  spawn(take_slot(limiter));
  advance(1s);
  EXPECT_EQ(slot_times, (std::vector<Milliseconds>{0ms, 250ms}));
}

TEST(LimiterStatsJson, WritesItsFourMembersInOrder) {
  EXPECT_EQ(nlohmann::ordered_json(LimiterStats{8, 1, 2, 250}).dump(),
            R"({"perSecond":8,"waitingNow":1,"queuedTotal":2,"longestWaitMs":250})");
}

}  // namespace
}  // namespace zolt::broker
