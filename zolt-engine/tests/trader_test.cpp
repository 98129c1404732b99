#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/engine/order_tag.hpp>
#include <zolt/engine/trader.hpp>

#include "engine_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::EngineTest;

std::shared_ptr<broker::OrderApi> live_api(Clock& clock) {
  return std::make_shared<testkit::FakeOrderApi>(clock);
}

class TraderAccessors : public EngineTest {};

TEST_F(TraderAccessors, AFreshEngineHasNoLiveBrokerAndTheDefaultBrokerKey) {
  on_engine([](Trader& engine) {
    EXPECT_EQ(default_broker_name(engine), "kite");
    EXPECT_EQ(engine_live_account(engine), std::nullopt);
    EXPECT_FALSE(has_live_broker(engine));
    EXPECT_EQ(broker_name_for_account(engine, std::nullopt), "kite");
    EXPECT_EQ(engine_broker_for_account(engine, std::nullopt).error(),
              "No live broker is connected.");
    EXPECT_TRUE(connected_account_ids(engine).empty());
    return 0;
  });
}

TEST_F(TraderAccessors, BrokerRegistryLooksUpTheAccountOrTheLiveAccount) {
  auto acc2 = live_api(*clock);
  auto acc0 = live_api(*clock);
  on_engine([&](Trader& engine) {
    register_live_broker(engine, "ACC2", acc2);
    register_live_broker(engine, "ACC0", acc0);
    EXPECT_EQ(engine_live_account(engine), "ACC2");  // the first one registered
    EXPECT_TRUE(has_live_broker(engine));
    EXPECT_EQ(connected_account_ids(engine), (std::vector<std::string>{"ACC0", "ACC2"}));
    EXPECT_EQ(engine_broker_for_account(engine, std::nullopt).value(), acc2);
    EXPECT_EQ(engine_broker_for_account(engine, "ACC0").value(), acc0);
    EXPECT_EQ(engine_broker_for_account(engine, "ACC1").error(),
              "No live broker is connected for account ACC1.");
    // Connected, but no broker key recorded for it: the default broker key.
    set_default_broker(engine, "dhan");
    EXPECT_EQ(broker_name_for_account(engine, "ACC0"), "dhan");
    engine.brokers.broker_names["ACC2"] = "upstox";
    EXPECT_EQ(broker_name_for_account(engine, std::nullopt), "upstox");
    return 0;
  });
}

TEST_F(TraderAccessors, FreezeLimitsAreKeyedByTheTrimmedAsciiUpperCaseName) {
  on_engine([](Trader& engine) {
    engine_set_freeze_limits(
        engine,
        {{"nifty", 1800}, {" BankNifty ", 900}, {"NIFTY", 1750}, {"\xC3\xA9tf", 10}});  // "étf"
    EXPECT_EQ(engine.freeze_limits.size(), 3u);
    EXPECT_EQ(freeze_limit_for(engine, "Nifty"), 1750u);  // the later of the two
    EXPECT_EQ(freeze_limit_for(engine,
                               "\xE2\x80\x83"
                               "banknifty\t"),
              900u);                                         // em space
    EXPECT_EQ(freeze_limit_for(engine, "\xC3\xA9TF"), 10u);  // é is not upper-cased
    EXPECT_EQ(freeze_limit_for(engine, "\xC3\x89TF"), std::nullopt);
    EXPECT_EQ(freeze_limit_for(engine, "FINNIFTY"), std::nullopt);
    return 0;
  });
}

TEST_F(TraderAccessors, StrategyLockIsOnePerStrategy) {
  on_engine([](Trader& engine) {
    EXPECT_EQ(strategy_lock(engine, "S1"), strategy_lock(engine, "S1"));
    EXPECT_NE(strategy_lock(engine, "S1"), strategy_lock(engine, "S2"));
    return 0;
  });
}

TEST_F(TraderAccessors, CopiesLeaveTheEngineUntouched) {
  on_engine([](Trader& engine) {
    strategy::Strategy strategy;
    strategy.id = "S1";
    engine.strategies.emplace("S1", strategy);
    auto copy = engine_strategy(engine, "S1");
    EXPECT_TRUE(copy.has_value());
    copy->name = "changed";
    EXPECT_EQ(engine.strategies.at("S1").name, "");
    EXPECT_EQ(engine_strategy(engine, "s1"), std::nullopt);  // exact id only
    return 0;
  });
}

TEST_F(TraderAccessors, OrderRateFollowsOrdersPerSecond) {
  struct Case {
    std::uint32_t per_second;
    std::chrono::nanoseconds spacing;
    float rate;
  };
  for (const auto& [per_second, spacing, rate] :
       {Case{0, std::chrono::seconds{1}, 1.0f}, Case{1, std::chrono::seconds{1}, 1.0f},
        Case{8, std::chrono::milliseconds{125}, 8.0f}}) {
    settings.orders_per_second = per_second;
    auto engine = engine_new(io.get_executor(), *clock, *db, cache,
                             std::make_shared<MarketCalendar>(), paper, settings);
    EXPECT_EQ(engine->order_rate_limiter->spacing(), spacing) << per_second;
    EXPECT_EQ(order_rate_per_second(*engine).per_second, rate) << per_second;
    EXPECT_EQ(engine->paper_limiter->spacing(), std::chrono::milliseconds{20});
  }
}

TEST_F(TraderAccessors, ASecondLiveCallWaitsOneSlot) {
  clock->advance(std::chrono::seconds{1});  // the limiter has been idle for longer than a slot
  int done = 0;
  for (int i = 0; i < 2; ++i) {
    auto call = [](TraderPtr engine, int* finished) -> Task<void> {
      co_await await_order_rate_limit(engine, TradingMode::Live);
      ++*finished;
    };
    boost::asio::co_spawn(io, call(trader, &done), boost::asio::detached);
  }
  clock->advance_and_run(io, Milliseconds{0});
  run_until([&] { return done == 1; });
  auto stats = order_rate_per_second(*trader);
  EXPECT_EQ(stats.waiting_now, 1u);
  EXPECT_EQ(stats.queued_total, 1u);
  clock->advance_and_run(io, Milliseconds{124});
  EXPECT_EQ(done, 1);
  clock->advance_and_run(io, Milliseconds{1});
  run_until([&] { return done == 2; });
  stats = order_rate_per_second(*trader);
  EXPECT_EQ(stats.waiting_now, 0u);
  EXPECT_EQ(stats.queued_total, 1u);
  EXPECT_EQ(stats.longest_wait_ms, 125u);
}

TEST(OrderTag, IsTheTagLetterAndNineBase36Digits) {
  const UtcTime start = time_from_utc_ms(1767225600000);  // 2026-01-01T00:00:00Z
  EXPECT_EQ(make_order_tag(start, 1), "Q000000001");
  EXPECT_EQ(make_order_tag(start, 46656 + 35), "Q00000000Z");  // only the sequence below 46656
  EXPECT_EQ(make_order_tag(start + std::chrono::seconds{1}, 0), "Q000001000");
  EXPECT_EQ(make_order_tag(start - std::chrono::seconds{5}, 2), "Q000000002");
  EXPECT_TRUE(is_engine_order_tag(make_order_tag(start, 7)));
  for (const std::optional<std::string>& tag :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{"q000000001"}, std::optional<std::string>{"Z000000001"}}) {
    EXPECT_FALSE(is_engine_order_tag(tag)) << tag.value_or("(none)");
  }
}

TEST(StaleNote, OnlyAfterMoreThanSixtySeconds) {
  const UtcTime received = time_from_utc_ms(1767225600000);
  struct Case {
    Milliseconds waited;
    std::optional<std::string> note;
  };
  for (const auto& [waited, note] : std::initializer_list<Case>{
           {Milliseconds{60'000}, std::nullopt},
           {Milliseconds{60'500}, "it waited 60s behind earlier alerts; the price has moved"},
           {Milliseconds{75'000}, "it waited 75s behind earlier alerts; the price has moved"}}) {
    EXPECT_EQ(stale_note(received, received + waited), note) << waited.count();
  }
}

}  // namespace
}  // namespace zolt::engine
