#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <zolt/engine/strategy_reload.hpp>
#include <zolt/store/alerts.hpp>
#include <zolt/store/strategy_rows.hpp>
#include <zolt/testkit/log_capture.hpp>

#include "engine_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::EngineTest;

strategy::Strategy make_strategy(std::string id, TradingMode mode, bool enabled = true) {
  strategy::Strategy s;
  s.webhook_id = "wh_" + id;
  s.name = "Strategy " + id;
  s.id = std::move(id);
  s.mode = mode;
  s.enabled = enabled;
  s.config.advanced.legs.resize(1);
  return s;
}

QueuedSignal signal_of(std::string strategy_id, std::int64_t alert_id) {
  QueuedSignal signal;
  signal.strategy_id = std::move(strategy_id);
  signal.alert_id = alert_id;
  return signal;
}

ApprovalEntry approval(std::string id, std::string strategy_id, TradingMode mode,
                       std::variant<QueuedSignal, ManualBasketRequest> run) {
  ApprovalEntry entry;
  entry.approval.id = std::move(id);
  entry.approval.strategy_id = std::move(strategy_id);
  entry.approval.mode = mode;
  entry.run = std::move(run);
  return entry;
}

class StrategyReload : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    trader->hooks.save_parked_legs = [this](TraderPtr, std::vector<ParkedLeg> legs) {
      saved_legs.push_back(std::move(legs));
      return []() -> Task<void> { co_return; }();
    };
    trader->hooks.record_approval_audit = [this](TraderPtr, ApprovalEntry entry, std::string kind) {
      audits.push_back(entry.approval.id + " " + kind);
      return []() -> Task<TextResult> { co_return TextResult{}; }();
    };
    watch_events();
  }

  void save(const strategy::Strategy& strategy) {
    auto saved = run(store::upsert_strategy(*db, strategy));
    ASSERT_TRUE(saved.has_value()) << saved.error().text();
  }
  std::int64_t alert_row() {
    store::NewAlert alert;
    alert.received_at = clock->now();
    auto id = run(store::insert_alert(*db, alert, std::nullopt, store::AlertStatus::Accepted));
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
  }
  TextResult reload() {
    auto result = run(engine_reload_strategies(trader));
    clock->advance_and_run(io, Milliseconds{0});  // let the events and background saves land
    return result;
  }

  std::vector<std::vector<ParkedLeg>> saved_legs;
  std::vector<std::string> audits;
};

TEST_F(StrategyReload, AStrategyMovedToLiveLosesWhatItHeldInPaper) {
  save(make_strategy("S1", TradingMode::Paper));
  ASSERT_TRUE(reload().has_value());
  const std::int64_t alert = alert_row();
  on_engine([alert](Trader& engine) {
    engine.pending_entries = {{"p1", "S1", TradingMode::Paper, "BUY NSE:INFY above 1500"},
                              {"p2", "S1", TradingMode::Live, "SELL NSE:INFY below 1400"}};
    engine.approvals.push_back(approval("ap1", "S1", TradingMode::Paper, signal_of("S1", alert)));
    engine.approvals.push_back(
        approval("ap2", "GONE", TradingMode::Paper, ManualBasketRequest{"hedge"}));
  });

  save(make_strategy("S1", TradingMode::Live));
  ASSERT_TRUE(reload().has_value());

  EXPECT_EQ(on_engine([](Trader& engine) { return engine.pending_entries.size(); }), 1u);
  EXPECT_EQ(on_engine([](Trader& engine) { return engine.approvals.at(0).approval.id; }), "ap2");
  EXPECT_EQ(events, (std::vector<EngineEvent>{
                        Notice{NoticeLevel::Info,
                               "No longer waiting to enter (S1 was set up in paper mode): BUY "
                               "NSE:INFY above 1500"},
                        AlertProcessed{alert}, ApprovalsChanged{}}));
  EXPECT_EQ(audits, (std::vector<std::string>{"ap1 approval.dropped"}));
  auto rows = run(store::list_recent_alerts(*db, 10));
  ASSERT_TRUE(rows.has_value() && rows->size() == 1);
  EXPECT_EQ(rows->front().status, store::AlertStatus::Rejected);
  EXPECT_EQ(rows->front().reason, "not placed: the strategy no longer trades in paper mode");
  EXPECT_EQ(rows->front().latency_ms, 0);
}

TEST_F(StrategyReload, SwitchingOffKeepsEntriesButRemovesParkedLegs) {
  save(make_strategy("S1", TradingMode::Paper));
  save(make_strategy("S2", TradingMode::Paper));
  ASSERT_TRUE(reload().has_value());
  on_engine([](Trader& engine) {
    engine.pending_entries = {{"p1", "S1", TradingMode::Paper, "waiting"}};
    engine.approvals.push_back(approval("ap1", "S1", TradingMode::Paper, signal_of("S1", 7)));
    engine.parked_legs = {{"k1", "S1", TradingMode::Paper, 0},
                          {"k2", "S2", TradingMode::Paper, 0},
                          {"k3", "S2", TradingMode::Paper, 1}};  // a leg S2 no longer has
  });

  save(make_strategy("S1", TradingMode::Paper, false));
  ASSERT_TRUE(reload().has_value());

  on_engine([](Trader& engine) {
    EXPECT_EQ(engine.pending_entries.size(), 1u);
    EXPECT_EQ(engine.approvals.size(), 1u);
    ASSERT_EQ(engine.parked_legs.size(), 1u);
    EXPECT_EQ(engine.parked_legs[0].key, "k2");
  });
  ASSERT_EQ(saved_legs.size(), 1u);
  ASSERT_EQ(saved_legs[0].size(), 1u);
  EXPECT_EQ(saved_legs[0][0].key, "k2");
  EXPECT_TRUE(events.empty());
}

TEST_F(StrategyReload, NothingToWithdrawChangesNothing) {
  save(make_strategy("S1", TradingMode::Live));
  ASSERT_TRUE(reload().has_value());
  on_engine([](Trader& engine) {
    engine.pending_entries = {{"p1", "S1", TradingMode::Live, "waiting"}};
    engine.parked_legs = {{"k1", "S1", TradingMode::Live, 0}};
  });
  ASSERT_TRUE(reload().has_value());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(saved_legs.empty());
  EXPECT_TRUE(audits.empty());
}

TEST_F(StrategyReload, ALockTrailInPointsIsWarnedAboutOncePerRun) {
  auto flagged = make_strategy("S1", TradingMode::Paper);
  const strategy::TrailingStop lock_points{
      {}, {strategy::ExitUnit::Points, Decimal(5)}, strategy::TrailStyle::Lock};
  flagged.config.advanced.trailing = lock_points;
  flagged.config.advanced.legs.resize(2);
  flagged.config.advanced.legs[0].trailing = lock_points;
  flagged.config.advanced.legs[1].trailing = lock_points;
  save(flagged);
  auto peak_points = make_strategy("S2", TradingMode::Paper);
  peak_points.config.advanced.trailing = strategy::TrailingStop{
      {}, {strategy::ExitUnit::Points, Decimal(5)}, strategy::TrailStyle::Peak};
  save(peak_points);
  auto lock_percent = make_strategy("S3", TradingMode::Paper);
  lock_percent.config.advanced.legs[0].trailing = strategy::TrailingStop{
      {}, {strategy::ExitUnit::Percent, Decimal(5)}, strategy::TrailStyle::Lock};
  save(lock_percent);

  testkit::LogCapture capture;
  ASSERT_TRUE(reload().has_value());
  ASSERT_TRUE(reload().has_value());
  const auto warnings = capture.lines_with("read as a percentage");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("S1"), std::string::npos);
}

TEST_F(StrategyReload, AStoreFailureLeavesTheInstalledSet) {
  save(make_strategy("S1", TradingMode::Paper));
  ASSERT_TRUE(reload().has_value());
  exec("DROP TABLE strategy");
  auto failed = reload();
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().starts_with("internal error: ")) << failed.error();
  EXPECT_EQ(on_engine([](Trader& engine) { return engine.strategies.size(); }), 1u);
}

TEST_F(StrategyReload, ACorruptRowKeepsTheOthersAndTheEnginesCopyOfIt) {
  save(make_strategy("S1", TradingMode::Paper));
  save(make_strategy("S2", TradingMode::Paper));
  ASSERT_TRUE(reload().has_value());
  on_engine([](Trader& engine) {
    engine.pending_entries = {{"p2", "S2", TradingMode::Paper, "waiting"}};
  });

  save(make_strategy("S1", TradingMode::Live));
  save(make_strategy("S3", TradingMode::Paper));
  exec("UPDATE strategy SET config = 'not json' WHERE id = 'S2'");
  ASSERT_TRUE(reload().has_value());

  on_engine([](Trader& engine) {
    EXPECT_EQ(engine.strategies.size(), 3u);
    EXPECT_EQ(engine.strategies.at("S1").mode, TradingMode::Live);
    EXPECT_EQ(engine.strategies.at("S2").mode, TradingMode::Paper);  // the copy it had
    EXPECT_EQ(engine.pending_entries.size(), 1u);
  });

  // An engine that never read it does not have it.
  auto fresh = engine_new(io.get_executor(), *clock, *db, cache, std::make_shared<MarketCalendar>(),
                          paper, settings);
  ASSERT_TRUE(run(engine_reload_strategies(fresh)).has_value());
  auto ids = run(engine_call(fresh, [](Trader& engine) { return engine.strategies.size(); }));
  EXPECT_EQ(ids, 2u);
}

}  // namespace
}  // namespace zolt::engine
