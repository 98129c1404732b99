#include <gtest/gtest.h>

#include <vector>
#include <zolt/broker/live_bars.hpp>
#include <zolt/broker/market_cache.hpp>
#include <zolt/core/rfc3339.hpp>

#include "async_fixture.hpp"

namespace zolt::broker {
namespace {

using namespace std::chrono_literals;

Decimal dec(const char* text) { return *Decimal::parse(text); }

const InstrumentKey kNifty{Exchange::NSE, "NIFTY 50"};

PreciseTime at(const char* rfc3339) { return *parse_rfc3339_precise(rfc3339); }

std::int64_t seconds_of(const char* rfc3339) {
  return std::chrono::floor<std::chrono::seconds>(at(rfc3339)).time_since_epoch().count();
}

LiveBar bar(const char* open, const char* high, const char* low, const char* close,
            const char* start) {
  return {dec(open), dec(high), dec(low), dec(close), seconds_of(start)};
}

class LiveBars : public ::testing::Test {
 protected:
  void tick(const char* ltp, const char* when) {
    live_bars_apply(*store, {kNifty, dec(ltp), at(when)});
  }
  std::vector<LiveBar> bars() const { return live_candles_get(*store, kNifty); }

  std::shared_ptr<LiveBarStore> store = live_bar_store_new();
};

TEST_F(LiveBars, TicksOfOneMinuteMakeOneBar) {
  tick("100", "2024-01-15T09:15:10+05:30");
  EXPECT_EQ(bars(), std::vector{bar("100", "100", "100", "100", "2024-01-15T03:45:00Z")});
  tick("102", "2024-01-15T09:15:20+05:30");
  tick("102", "2024-01-15T09:15:30+05:30");  // equal to the high: unchanged
  tick("99.5", "2024-01-15T09:15:40+05:30");
  tick("101", "2024-01-15T09:15:59.999+05:30");
  EXPECT_EQ(bars(), std::vector{bar("100", "102", "99.5", "101", "2024-01-15T03:45:00Z")});
}

TEST_F(LiveBars, MinutesFollowTheTicksAndLateTicksAreIgnored) {
  tick("100", "2024-01-15T09:14:59.999+05:30");
  tick("101", "2024-01-15T09:15:00.000+05:30");
  tick("103", "2024-01-15T09:18:01+05:30");  // no ticks in 09:16 and 09:17: no bars
  tick("90", "2024-01-15T09:16:30+05:30");   // an earlier minute, even one without a bar
  tick("95", "2024-01-15T09:15:30+05:30");
  EXPECT_EQ(bars(), (std::vector{bar("100", "100", "100", "100", "2024-01-15T03:44:00Z"),
                                 bar("101", "101", "101", "101", "2024-01-15T03:45:00Z"),
                                 bar("103", "103", "103", "103", "2024-01-15T03:48:00Z")}));
  EXPECT_TRUE(live_candles_get(*store, {Exchange::NSE, "NIFTY BANK"}).empty());
}

TEST_F(LiveBars, KeepsTheLatestFourHundredBars) {
  const auto first = at("2024-01-15T03:45:00Z");
  for (int minute = 0; minute <= static_cast<int>(kMaxLiveBars); ++minute) {
    live_bars_apply(*store, {kNifty, Decimal(minute), first + std::chrono::minutes(minute)});
  }
  const auto kept = bars();
  ASSERT_EQ(kept.size(), kMaxLiveBars);
  EXPECT_EQ(kept.front().open, Decimal(1));
  EXPECT_EQ(kept.back().open, Decimal(static_cast<std::int64_t>(kMaxLiveBars)));
}

class LiveBarTask : public ::testing::Test, protected testing::AsyncFixture {
 protected:
  void publish(std::int64_t ltp) {
    publish_tick(*cache, {kNifty, Decimal(ltp), at("2024-01-15T03:45:00Z")});
  }

  std::shared_ptr<MarketCache> cache = market_cache_new(clock);
  std::shared_ptr<LiveBarStore> store = live_bar_store_new();
  Watch<bool> shutdown{false};
};

TEST_F(LiveBarTask, BuildsFromTheTickChannelUntilShutdown) {
  publish(1);  // before the task subscribed: never seen
  auto task = spawn(run_live_bars(store, cache->ticks().subscribe(), shutdown.subscribe()));
  publish(5);
  publish(7);
  run_ready();
  const LiveBar built{5, 7, 5, 7, seconds_of("2024-01-15T03:45:00Z")};
  EXPECT_EQ(live_candles_get(*store, kNifty), std::vector{built});
  shutdown.send(true);
  run_ready();
  EXPECT_TRUE(task->done);
  publish(9);
  run_ready();
  EXPECT_EQ(live_candles_get(*store, kNifty).back().close, Decimal(7)) << "bars kept, none added";
}

TEST_F(LiveBarTask, SkipsTicksMissedAfterFallingBehindAndEndsWithTheChannel) {
  auto task = spawn(run_live_bars(store, cache->ticks().subscribe(), shutdown.subscribe()));
  const auto total = static_cast<std::int64_t>(kPriceTickCapacity) + 100;
  for (std::int64_t i = 0; i < total; ++i) publish(1000 + i);
  run_ready();
  const auto built = live_candles_get(*store, kNifty);
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].open, Decimal(1100)) << "the oldest 100 ticks were lost";
  EXPECT_EQ(built[0].close, Decimal(1000 + total - 1));
  cache.reset();
  run_ready();
  EXPECT_TRUE(task->done);
}

TEST_F(LiveBarTask, SpawnedTaskSubscribesAtOnce) {
  spawn_live_bars(store, cache->ticks(), shutdown.subscribe(), io.get_executor());
  publish(3);  // before the task first runs
  run_ready();
  EXPECT_EQ(live_candles_get(*store, kNifty).size(), 1u);
}

}  // namespace
}  // namespace zolt::broker
