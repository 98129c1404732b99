#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>
#include <zolt/broker/market_cache.hpp>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/engine/risk_limits_check.hpp>
#include <zolt/store/alerts.hpp>
#include <zolt/testkit/log_capture.hpp>

#include "engine_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::EngineTest;

struct Handled {
  std::string strategy_id;
  std::int64_t alert_id;
  std::optional<std::string> note;
  friend bool operator==(const Handled&, const Handled&) = default;
};

class EngineTasks : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    trader->hooks.handle_queued_signal = [this](TraderPtr, QueuedSignal signal,
                                                std::optional<std::string> note) {
      return handle(this, std::move(signal), std::move(note));
    };
    watch_events();
  }
  void TearDown() override {
    shutdown.send(true);
    gate.send(true);
    run_until([this] {
      return std::ranges::all_of(handles, [](const JoinHandle& task) { return task.finished(); });
    });
    EngineTest::TearDown();
  }

  void start() {
    auto [alert_sender, alert_receiver] = alert_queue();
    auto [update_sender, update_receiver] = unbounded_channel<OrderUpdate>();
    alerts.emplace(std::move(alert_sender));
    updates.emplace(std::move(update_sender));
    handles = spawn_engine_tasks(trader, std::move(alert_receiver), std::move(update_receiver),
                                 shutdown.subscribe());
    settle();
  }
  void settle() { clock->advance_and_run(io, Milliseconds{0}); }

  void send(std::string strategy_id, std::int64_t alert_id) {
    QueuedSignal signal;
    signal.strategy_id = std::move(strategy_id);
    signal.alert_id = alert_id;
    signal.received_at = clock->now();
    ASSERT_TRUE(alerts->try_send(std::move(signal)).has_value());
  }

  static Task<void> handle(EngineTasks* self, QueuedSignal signal,
                           std::optional<std::string> note) {
    self->handled.push_back({signal.strategy_id, signal.alert_id, std::move(note)});
    if (signal.alert_id != self->blocker) co_return;
    auto open = self->gate.subscribe();
    while (!open.get()) co_await open.changed();
  }

  std::optional<BoundedSender<QueuedSignal>> alerts;
  std::optional<UnboundedSender<OrderUpdate>> updates;
  Watch<bool> shutdown{false};
  Watch<bool> gate{false};
  std::int64_t blocker = -1;
  std::vector<Handled> handled;
  std::vector<JoinHandle> handles;
};

TEST_F(EngineTasks, AFullStrategyQueueRefusesTheAlertAndOtherStrategiesGoOn) {
  store::NewAlert alert;
  alert.received_at = clock->now();
  auto recorded = run(store::insert_alert(*db, alert, std::nullopt, store::AlertStatus::Accepted));
  ASSERT_TRUE(recorded.has_value()) << recorded.error().text();
  const std::int64_t refused = *recorded;
  blocker = 1000;
  start();
  send("S1", 1000);
  run_until([&] { return handled.size() == 1; });
  for (std::int64_t id = 1001; id <= 1032; ++id) send("S1", id);  // 32 wait behind the first
  send("S1", refused);
  send("S2", 2000);
  run_until([&] { return handled.size() == 2 && events.size() == 2; });
  EXPECT_EQ(handled.back(), (Handled{"S2", 2000, std::nullopt}));

  const auto expected_notice =
      "Alert #" + std::to_string(refused) +
      " not traded: engine busy (32 alerts of this strategy are already waiting).";
  EXPECT_EQ(events[0], EngineEvent(Notice{NoticeLevel::Warning, expected_notice}));
  EXPECT_EQ(events[1], EngineEvent(AlertProcessed{refused}));
  auto rows = run(store::list_recent_alerts(*db, 10));
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().status, store::AlertStatus::Rejected);
  EXPECT_EQ(rows->front().reason, "engine busy");
  EXPECT_EQ(rows->front().latency_ms, 0);

  gate.send(true);
  run_until([&] { return handled.size() == 34; });
  std::vector<std::int64_t> order;
  for (const auto& signal : handled) {
    if (signal.strategy_id == "S1") order.push_back(signal.alert_id);
  }
  std::vector<std::int64_t> arrival(33);
  std::iota(arrival.begin(), arrival.end(), 1000);
  EXPECT_EQ(order, arrival);  // in arrival order, the refused one left out
}

TEST_F(EngineTasks, TheAlertQueueHolds256UnroutedSignalsThenRefusesAsFullAndAllReachWorkers) {
  start();  // the intake waits on the queue but this thread does not run it until run_until
  std::vector<std::int64_t> sent(kAlertQueueCapacity);
  std::iota(sent.begin(), sent.end(), 1);
  for (const std::int64_t id : sent) send("S" + std::to_string(id % 8), id);  // 32 a strategy
  QueuedSignal extra;
  extra.strategy_id = "S0";
  auto refused = alerts->try_send(std::move(extra));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().reason, SendError::Full);

  run_until([&] { return handled.size() == kAlertQueueCapacity; });
  std::vector<std::int64_t> reached;
  for (const auto& signal : handled) reached.push_back(signal.alert_id);
  std::ranges::sort(reached);
  EXPECT_EQ(reached, sent);
  EXPECT_TRUE(events.empty());  // no strategy queue refused one as busy
}

TEST_F(EngineTasks, ASignalThatWaitedBehindEarlierOnesCarriesTheStaleNote) {
  blocker = 1;
  start();
  send("S1", 1);
  send("S1", 2);
  run_until([&] { return handled.size() == 1; });
  clock->advance(std::chrono::seconds{75});
  gate.send(true);
  run_until([&] { return handled.size() == 2; });
  EXPECT_EQ(handled[0].note, std::nullopt);
  EXPECT_EQ(handled[1].note, "it waited 75s behind earlier alerts; the price has moved");
}

TEST_F(EngineTasks, OrderUpdatesAreAppliedShownOrDropped) {
  std::vector<std::string> applied;
  trader->hooks.apply_order_report_locked = [&applied](TraderPtr, broker::BrokerOrder order) {
    applied.push_back(order.order_id);
    return [](std::string id) -> Task<TextResult> {
      if (id == "bad") co_return std::unexpected(std::string("no intent"));
      co_return TextResult{};
    }(order.order_id);
  };
  start();
  broker::BrokerOrder report;
  report.order_id = "bad";
  ASSERT_TRUE(updates->send(report).has_value());
  report.order_id = "good";
  ASSERT_TRUE(updates->send(report).has_value());
  ASSERT_TRUE(updates->send(OrderMarker{"a", "b"}).has_value());
  ASSERT_TRUE(updates->send(OrderFeedNotice{"order feed reconnecting"}).has_value());
  run_until([&] { return events.size() == 1; });
  EXPECT_EQ(applied, (std::vector<std::string>{"bad", "good"}));  // a failure does not stop it
  EXPECT_EQ(events[0], EngineEvent(Notice{NoticeLevel::Warning, "order feed reconnecting"}));
}

TEST_F(EngineTasks, ClockDutiesRunAtOnceThenEvery20SecondsCatchingUpAfterALongRun) {
  trader->day.day = ist_date(clock->now());  // no roll: the passes stay off the store
  std::vector<Milliseconds> runs;
  const SteadyTime start_at = clock->steady_now();
  trader->hooks.run_clock_duties = [&](TraderPtr engine, UtcTime) {
    const auto at = std::chrono::duration_cast<Milliseconds>(engine->clock.steady_now() - start_at);
    runs.push_back(at);
    const bool long_run = runs.size() == 2;
    return [](TraderPtr engine, bool slow) -> Task<TextResult> {
      if (slow) co_await engine->clock.sleep_for(std::chrono::seconds{50});
      co_return TextResult{};
    }(engine, long_run);
  };
  start();
  clock->advance_and_run(io, std::chrono::seconds{80});
  using std::chrono::seconds;
  EXPECT_EQ(runs, (std::vector<Milliseconds>{seconds{0}, seconds{20}, seconds{70}, seconds{70},
                                             seconds{80}}));
}

TEST_F(EngineTasks, AClockPassAcrossTheDateChangeRollsTheDayBeforeTheLaterDuties) {
  using testing::ist;
  const ModeScope global{TradingMode::Live, "global"};
  trader->day.day = ist_date(clock->now());  // the start-up rolled today already
  trader->kill.kill_set[global] = true;
  std::vector<std::size_t> kills_seen;
  trader->hooks.run_clock_duties = [&kills_seen](TraderPtr engine, UtcTime) {
    kills_seen.push_back(engine->kill.kill_set.size());
    return []() -> Task<TextResult> { co_return TextResult{}; }();
  };
  start();
  run_until([&] { return kills_seen.size() == 1; });
  clock->set_wall(ist(2026, 3, 3, 23, 59, 50));
  clock->advance_and_run(io, kClockDutyPeriod);
  run_until([&] { return kills_seen.size() == 2; });
  EXPECT_EQ(kills_seen, (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(trader->day.day, ist_date(ist(2026, 3, 4, 0, 0)));
}

TEST_F(EngineTasks, AFailedDayRollEndsTheClockPassBeforeTheLaterDuties) {
  exec("DROP TABLE position");
  int later = 0;
  trader->hooks.run_clock_duties = [&later](TraderPtr, UtcTime) {
    ++later;
    return []() -> Task<TextResult> { co_return TextResult{}; }();
  };
  testkit::LogCapture capture;
  start();  // the engine has not rolled yet: the first pass rolls
  run_until([&] { return capture.lines_with("engine clock duties failed").size() == 1; });
  EXPECT_EQ(later, 0);
}

TEST_F(EngineTasks, TicksWithinOneSecondRunTheDailyRiskCheckOnce) {
  trader->day.day = ist_date(clock->now());
  exec("ALTER TABLE strategy RENAME TO strategy_gone");  // so that every check logs its failure
  int ticks = 0;
  trader->hooks.on_price_tick = [&ticks](TraderPtr, broker::PriceTick) {
    ++ticks;
    return []() -> Task<void> { co_return; }();
  };
  testkit::LogCapture capture;
  start();
  const broker::PriceTick tick{{Exchange::NSE, "INFY"}, Decimal(1500), {}};
  for (const Milliseconds gap :
       {Milliseconds{0}, Milliseconds{0}, Milliseconds{999}, Milliseconds{1}}) {
    clock->advance_and_run(io, gap);
    broker::publish_tick(*cache, tick);
    const int expected = ticks + 1;
    run_until([&] { return ticks == expected; });
  }
  EXPECT_EQ(capture.lines_with(kLossCheckFailed).size(), 2U);  // at 0 s and at 1 s
}

TEST_F(EngineTasks, TicksReachThePriceTickHandler) {
  std::vector<Decimal> prices;
  trader->hooks.on_price_tick = [&prices](TraderPtr, broker::PriceTick tick) {
    prices.push_back(tick.ltp);
    return []() -> Task<void> { co_return; }();
  };
  start();
  broker::publish_tick(*cache, broker::PriceTick{{Exchange::NSE, "INFY"}, Decimal(1500), {}});
  run_until([&] { return prices.size() == 1; });
  EXPECT_EQ(prices[0], Decimal(1500));
}

TEST_F(EngineTasks, AfterShutdownNothingMoreIsHandled) {
  int ticks = 0;
  trader->hooks.on_price_tick = [&ticks](TraderPtr, broker::PriceTick) {
    ++ticks;
    return []() -> Task<void> { co_return; }();
  };
  start();
  shutdown.send(true);
  run_until([&] {
    return std::ranges::all_of(handles, [](const JoinHandle& task) { return task.finished(); });
  });
  QueuedSignal late;
  late.strategy_id = "S1";
  EXPECT_FALSE(alerts->try_send(late).has_value());
  broker::publish_tick(*cache, broker::PriceTick{{Exchange::NSE, "INFY"}, Decimal(1), {}});
  clock->advance_and_run(io, std::chrono::seconds{30});
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(handled.empty());
}

class EngineTick : public EngineTest {};

TEST_F(EngineTick, RunsItsDutiesInOrderAndRetriesBrokerStops) {
  std::vector<std::string> ran;
  auto duty = [&ran](std::string name) {
    return [&ran, name](TraderPtr, UtcTime) {
      ran.push_back(name);
      return []() -> Task<void> { co_return; }();
    };
  };
  auto& hooks = trader->hooks;
  hooks.step_executors = duty("executors");
  hooks.basket_legs = duty("baskets");
  hooks.deferred_signals = duty("deferred");
  hooks.kill_sweep = duty("kill sweep");
  hooks.owed_exits = duty("owed exits");
  hooks.closing_auction_exits = duty("closing auction");
  const PositionKey failing{TradingMode::Live, "S1", Exchange::NFO, "A", Product::Nrml};
  const PositionKey settled{TradingMode::Paper, "S1", Exchange::NFO, "B", Product::Nrml};
  const PositionKey busy{TradingMode::Paper, "S1", Exchange::NFO, "C", Product::Nrml};
  hooks.exit_after_delay = [&](TraderPtr, PositionKey key, Milliseconds delay, bool check_first) {
    EXPECT_EQ(delay, Milliseconds{0});
    EXPECT_TRUE(check_first);
    ran.push_back("stop " + key.tradingsymbol);
    StopRoutineAnswer answer;
    if (key == failing) answer.error = "rejected by the broker";
    answer.settled = key == settled;
    return [](StopRoutineAnswer given) -> Task<StopRoutineAnswer> { co_return given; }(answer);
  };
  auto receiver = trader->events.subscribe();
  on_engine([&](Trader& engine) { engine.broker_stop_retries = {failing, settled, busy}; });

  for (int pass = 0; pass < 2; ++pass) {
    const UtcTime now = clock->now();
    on_engine([now](Trader& engine) { return engine_tick(engine.shared_from_this(), now); });
  }
  EXPECT_EQ(on_engine([](Trader& engine) { return engine.broker_stop_retries; }),
            std::unordered_set<PositionKey>{busy});
  const auto first = std::ranges::find(ran, "deferred");
  const auto sweep = std::ranges::find(ran, "kill sweep");
  EXPECT_EQ(std::vector<std::string>(ran.begin(), first + 1),
            (std::vector<std::string>{"executors", "baskets", "deferred"}));
  EXPECT_EQ(std::count(first, sweep, std::string("stop A")), 1);
  EXPECT_EQ(std::vector<std::string>(sweep, sweep + 3),
            (std::vector<std::string>{"kill sweep", "owed exits", "closing auction"}));
  EXPECT_EQ(std::ranges::count(ran, std::string("stop A")), 1);  // dropped after its notice
  EXPECT_EQ(std::ranges::count(ran, std::string("stop C")), 2);  // kept, tried again

  auto notice = run(receiver.recv());
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(*notice, EngineEvent(Notice{NoticeLevel::Error,
                                        "live: could not place or update the broker stop-loss for "
                                        "NFO:A: rejected by the broker"}));
}

}  // namespace
}  // namespace zolt::engine
