#include <gtest/gtest.h>

#include <initializer_list>
#include <variant>
#include <vector>
#include <zolt/broker/market_cache.hpp>

#include "async_fixture.hpp"

namespace zolt::broker {
namespace {

using namespace std::chrono_literals;

Decimal dec(const char* text) { return *Decimal::parse(text); }

const InstrumentKey kInfy{Exchange::NSE, "INFY"};

// Gathers everything a receiver gets until its channel closes.
template <class T, class Receiver>
Task<void> collect(Receiver receiver, std::vector<BroadcastResult<T>>& out) {
  for (;;) {
    auto next = receiver.recv();
    auto item = co_await std::move(next);
    if (!item && std::holds_alternative<BroadcastClosed>(item.error())) co_return;
    out.push_back(std::move(item));
  }
}

class MarketCacheTest : public ::testing::Test, protected testing::AsyncFixture {
 protected:
  ~MarketCacheTest() override {
    cache.reset();  // closes the channels, so the collectors end
    run_ready();
  }

  PreciseTime now() const { return PreciseTime{clock.now()}; }

  void publish(const char* ltp, PreciseTime at) { publish_tick(*cache, {kInfy, dec(ltp), at}); }
  void publish(const char* ltp) { publish(ltp, now()); }

  // A quote whose day volume and best bid and ask are given (none: that side is empty).
  void put_quote(std::uint64_t volume, const char* bid, const char* ask) {
    Quote quote;
    quote.volume = volume;
    quote.total_buy_quantity = 500;
    quote.total_sell_quantity = 700;
    if (bid) quote.bids.push_back({dec(bid), 10, 1});
    if (ask) quote.asks.push_back({dec(ask), 20, 2});
    quote_cache_put(*cache, kInfy, std::move(quote));
  }

  void collect_prints() { spawn(collect<TradePrint>(cache->subscribe_prints(), prints)); }

  std::shared_ptr<MarketCache> cache = market_cache_new(clock);
  std::vector<BroadcastResult<TradePrint>> prints;
};

TEST_F(MarketCacheTest, SeededPriceOnlyFillsAGapAndNeverCountsAsFresh) {
  ltp_cache_put(*cache, kInfy, dec("100"), now());
  EXPECT_EQ(ltp_cache_get(*cache, kInfy), (LastPrice{dec("100"), now(), true}));
  EXPECT_EQ(fresh_ltp(*cache, kInfy, 60s), std::nullopt);

  publish("101.5");
  EXPECT_EQ(ltp_cache_get(*cache, kInfy), (LastPrice{dec("101.5"), now(), false}));
  ltp_cache_put(*cache, kInfy, dec("99"), now() + 1s);
  EXPECT_EQ(ltp_cache_get(*cache, kInfy), (LastPrice{dec("101.5"), now(), false}));
  EXPECT_EQ(fresh_ltp(*cache, kInfy, 60s), dec("101.5"));
}

TEST_F(MarketCacheTest, FreshPriceIsAFeedPriceAboveZeroWithinTheMaximumAge) {
  struct Case {
    const char* ltp;
    std::chrono::nanoseconds age;  // negative: stamped in the future
    bool fresh;
  };
  for (const auto& [ltp, age, fresh] : std::initializer_list<Case>{{"100", 60s, true},
                                                                   {"100", 60s + 1ns, false},
                                                                   {"100", 0s, true},
                                                                   {"100", -1ns, false},
                                                                   {"0", 0s, false},
                                                                   {"-1", 0s, false}}) {
    publish(ltp, now() - age);
    EXPECT_EQ(fresh_ltp(*cache, kInfy, 60s).has_value(), fresh) << ltp << " " << age.count();
  }
}

TEST_F(MarketCacheTest, EveryTickReplacesThePriceCountsAndFansOut) {
  std::vector<BroadcastResult<PriceTick>> first, second;
  spawn(collect<PriceTick>(cache->ticks().subscribe(), first));
  publish("100", now());
  spawn(collect<PriceTick>(cache->ticks().subscribe(), second));
  advance(2s);
  publish("99", now() - 1h);  // older than the stored one: still replaces it
  run_ready();
  EXPECT_EQ(ltp_cache_get(*cache, kInfy)->ltp, dec("99"));
  EXPECT_EQ(cache->tick_count(), 2u);
  EXPECT_EQ(cache->last_tick_ms(), clock.now_ms());
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1]->ltp, dec("99"));
  ASSERT_EQ(second.size(), 1u) << "a receiver sees only what is sent after it subscribed";
  EXPECT_EQ(second[0]->ltp, dec("99"));
}

TEST_F(MarketCacheTest, ASlowReceiverLosesTheOldestTicksAndIsToldHowMany) {
  auto slow = cache->ticks().subscribe();
  const auto total = kPriceTickCapacity + 10;
  for (std::size_t i = 0; i < total; ++i) {
    publish_tick(*cache, {kInfy, Decimal(static_cast<std::int64_t>(i)), now()});
  }
  EXPECT_EQ(finish(slow.recv()), BroadcastResult<PriceTick>(std::unexpect, Lagged{10}));
  EXPECT_EQ(finish(slow.recv())->ltp, Decimal(10)) << "goes on with the oldest tick still held";
  EXPECT_EQ(cache->tick_count(), total);
}

TEST_F(MarketCacheTest, DroppingTheCacheClosesItsChannels) {
  auto ticks = cache->ticks().subscribe();
  auto prints_receiver = cache->subscribe_prints();
  cache.reset();
  EXPECT_EQ(finish(ticks.recv()), BroadcastResult<PriceTick>(std::unexpect, BroadcastClosed{}));
  EXPECT_EQ(finish(prints_receiver.recv()),
            BroadcastResult<TradePrint>(std::unexpect, BroadcastClosed{}));
}

TEST_F(MarketCacheTest, QuotesAndOpenInterestAreCopiesReplacedWhole) {
  EXPECT_EQ(quote_cache_get(*cache, kInfy), std::nullopt);
  put_quote(1000, "99.95", "100.05");
  auto copy = *quote_cache_get(*cache, kInfy);
  copy.bids.clear();
  EXPECT_EQ(quote_cache_get(*cache, kInfy)->bids.size(), 1u);
  put_quote(1200, nullptr, nullptr);
  EXPECT_EQ(quote_cache_get(*cache, kInfy)->volume, 1200u);
  EXPECT_TRUE(quote_cache_get(*cache, kInfy)->asks.empty());

  EXPECT_EQ(oi_cache_get(*cache, kInfy), std::nullopt);
  oi_cache_put(*cache, kInfy, 5000);
  oi_cache_put(*cache, kInfy, 4500);
  EXPECT_EQ(oi_cache_get(*cache, kInfy), 4500u);
}

TEST_F(MarketCacheTest, TradePrintsComeFromVolumeGrowthBetweenTicks) {
  collect_prints();
  publish("100");  // no quote: nothing to infer from
  put_quote(1000, "99.95", "100.05");
  publish("100");     // first tick with a quote: state only
  publish("100.05");  // volume unchanged
  put_quote(1300, "100.00", "100.10");
  publish("100.10");  // lifted the previous ask 100.05
  put_quote(1250, "100.00", "100.10");
  publish("100.00");  // volume fell: nothing, and it is the new base
  put_quote(1260, "100.00", "100.10");
  publish("100.00");  // hit the previous bid 100.00
  run_ready();
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(*prints[0], (TradePrint{kInfy, dec("100.10"), 300, 500, 700, now(), true}));
  EXPECT_EQ(prints[1]->quantity, 10u);
  EXPECT_FALSE(prints[1]->buy);
}

TEST_F(MarketCacheTest, WithoutTheBookSideTheTradeIsClassifiedByThePriceMove) {
  collect_prints();
  struct Case {
    const char* price;
    bool buy;
  };
  put_quote(100, nullptr, nullptr);
  publish("50");
  std::uint64_t volume = 100;
  std::vector<bool> want;
  for (const auto& [price, buy] : std::initializer_list<Case>{
           {"50.5", true}, {"50.5", true}, {"50", false}, {"50", false}, {"50.5", true}}) {
    put_quote(volume += 5, nullptr, nullptr);
    publish(price);
    want.push_back(buy);
  }
  run_ready();
  std::vector<bool> got;
  for (const auto& print : prints) got.push_back(print->buy);
  EXPECT_EQ(got, want) << "an unchanged price keeps the previous classification";
}

TEST_F(MarketCacheTest, FlowStateRestsWhileNobodyReceivesPrints) {
  put_quote(1000, "99.95", "100.05");
  publish("100");  // nobody receives prints: no state kept
  collect_prints();
  put_quote(1100, "99.95", "100.05");
  publish("100");  // the first tick seen with a receiver only sets the state
  put_quote(1150, "99.95", "100.05");
  publish("99.95");
  run_ready();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0]->quantity, 50u);
  EXPECT_FALSE(prints[0]->buy);
}

}  // namespace
}  // namespace zolt::broker
