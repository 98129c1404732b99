#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/engine/kill_switch.hpp>
#include <zolt/engine/risk_limits_check.hpp>
#include <zolt/store/audit.hpp>
#include <zolt/store/strategy_rows.hpp>
#include <zolt/store/strategy_state.hpp>

#include "kill_switch_test_support.hpp"

namespace zolt::engine {
namespace {

class RiskLimitsIntegration : public testing::ExitPathTest {
 protected:
  strategy::Strategy stored(std::string id, strategy::StrategyConfig config = {}) {
    strategy::Strategy s;
    s.webhook_id = "wh_" + id;
    s.id = std::move(id);
    s.name = "Strategy " + s.id;
    s.config = std::move(config);
    EXPECT_TRUE(run(store::upsert_strategy(*db, s)).has_value());
    return s;
  }

  // A flat position of the day that made `realised`.
  void closed(std::string strategy_id, const char* symbol, const char* realised) {
    store::Position row = store::position_new(std::move(strategy_id), {Exchange::NFO, symbol},
                                              TradingMode::Paper, Product::Nrml, clock->now());
    row.position.realised_pnl = *Decimal::parse(realised);
    ASSERT_TRUE(run(store::upsert_position(*db, row)).has_value());
  }

  void price(const char* symbol, int ltp) {
    broker::publish_tick(*cache, broker::PriceTick{{Exchange::NFO, symbol}, Decimal(ltp), {}});
  }

  void check() {
    auto checked = run(check_daily_risk_limits(trader, clock->now()));
    ASSERT_TRUE(checked.has_value()) << checked.error();
  }

  std::vector<std::string> kills() {
    return texts(
        "SELECT scope || '|' || mode || '|' || kill_reason FROM risk_day "
        "WHERE killed_at IS NOT NULL ORDER BY scope");
  }
};

TEST_F(RiskLimitsIntegration, AStrategysLossLimitTripsItsKillSwitchOnceADay) {
  strategy::StrategyConfig config;
  config.max_daily_loss = Decimal(1000);
  stored("S", config);
  stored("T", config);
  closed("S", "A", "-1000");
  closed("T", "B", "-999.99");
  closed("GONE", "C", "-50000");  // no stored strategy: no strategy's loss

  check();
  check();
  EXPECT_EQ(kills(), (std::vector<std::string>{"S|paper|daily loss ₹1000 reached limit ₹1000"}));
  EXPECT_EQ(events_of<KillSwitchEvent>().size(), 1U);
  EXPECT_TRUE(trader->kill.kill_set.contains(ModeScope{TradingMode::Paper, "S"}));
}

TEST_F(RiskLimitsIntegration, AKillTheStoreCouldNotKeepTripsOnlyOnce) {
  trader->settings.max_daily_loss_paper = Decimal(500);
  closed("", "M", "-600");
  exec(
      "CREATE TRIGGER refuse_kill BEFORE INSERT ON risk_day "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  check();
  check();
  EXPECT_EQ(events_of<KillSwitchEvent>().size(), 1U);
  EXPECT_TRUE(kill_switch_on(*trader, TradingMode::Paper, "any"));

  // A reset clears the memory: the limit, still reached, trips again.
  ++trader->kill.reset_counts[ModeScope{TradingMode::Paper, "global"}];
  trader->kill.kill_set.clear();
  check();
  EXPECT_EQ(events_of<KillSwitchEvent>().size(), 2U);
}

TEST_F(RiskLimitsIntegration, TheAccountLimitsCountStrategiesManualAndDeletedStrategiesPositions) {
  trader->settings.max_daily_loss_paper = Decimal(500);
  trader->settings.daily_profit_target_live = Decimal(1);       // the other mode's
  trader->settings.daily_profit_target_paper = Decimal(-1000);  // odd, but reached too: no 2nd trip
  stored("S");
  closed("S", "A", "-300.50");
  closed("", "M", "-99.50");
  closed("GONE", "C", "-100");  // its strategy was deleted today

  check();
  EXPECT_EQ(
      kills(),
      (std::vector<std::string>{"global|paper|account daily loss ₹500.00 reached limit ₹500"}));
  const auto tripped = events_of<KillSwitchEvent>();
  ASSERT_EQ(tripped.size(), 1U);
  EXPECT_EQ(tripped[0].scope, "global");
}

TEST_F(RiskLimitsIntegration, AProfitTargetLocksTheDaysProfitIn) {
  trader->settings.daily_profit_target_paper = Decimal(2000);
  closed("", "M", "2000.00");
  check();
  EXPECT_EQ(kills(), (std::vector<std::string>{
                         "global|paper|daily profit target ₹2000 reached (₹2000.00) — profits "
                         "locked"}));
}

TEST_F(RiskLimitsIntegration, AProfitLockClosesTheBasketWhenItFallsToTheLockedFloor) {
  strategy::StrategyConfig config;
  config.advanced.mtm_lock =
      strategy::MtmLock{Decimal(1000), Decimal(500), Decimal(200), Decimal(100)};
  stored("S", config);
  open("S", "A", 10);  // bought at 100
  open("S", "B", 5);
  price("A", 200);  // +1000
  price("B", 190);  // +450: the peak is 1450
  check();
  EXPECT_TRUE(exits.empty());
  EXPECT_EQ(trader->mtm_peaks.at(ModeScope{TradingMode::Paper, "S"}), Decimal(1450));

  price("A", 160);  // +600
  price("B", 120);  // +100: 700, the floor 500 + 2 x 100
  check();
  ASSERT_EQ(exits.size(), 2U);
  EXPECT_EQ(exits[0].request, ExitRequest::engine());
  EXPECT_EQ(exits[0].purpose, store::IntentPurpose::Target);
  EXPECT_FALSE(trader->mtm_peaks.contains(ModeScope{TradingMode::Paper, "S"}));
  auto direction = run(store::get_strategy_direction(*db, "S", TradingMode::Paper));
  ASSERT_TRUE(direction.has_value());
  EXPECT_EQ(*direction, store::Direction::Flat);
  auto audit = run(store::list_recent_audit_events(*db, 10));
  ASSERT_TRUE(audit.has_value());
  ASSERT_EQ(audit->size(), 1U);
  EXPECT_EQ((*audit)[0].kind, "basket.exit");
  EXPECT_EQ((*audit)[0].details.dump(),
            R"({"lockedFloor":"700","pnl":"700","reason":"target","strategy":"S"})");
}

TEST_F(RiskLimitsIntegration, ABasketExitThatLeavesLegsOpenSaysSoAndLegsBusyWithAnExitWait) {
  strategy::StrategyConfig config;
  config.advanced.combined_stop = Decimal(100);
  stored("S", config);
  const auto a = open("S", "A", 10);
  price("A", 90);  // -100: the stop
  trader->exit_started[position_key_of(a)] = clock->steady_now();
  check();
  EXPECT_TRUE(exits.empty()) << "its only leg is busy with an exit";

  clock->advance(std::chrono::seconds(30));
  exit_answers.push_back(ExitRefused{"no price"});
  check();
  ASSERT_EQ(exits.size(), 1U);
  EXPECT_EQ(exits[0].purpose, store::IntentPurpose::StopLoss);
  EXPECT_EQ(events_of<Notice>(),
            (std::vector<Notice>{{NoticeLevel::Error,
                                  "paper: Strategy S basket exit: 0 of 1 position(s) closing; not "
                                  "closed: NFO:A: no price"}}));
}

TEST_F(RiskLimitsIntegration, FiguresThatCannotBeReadBlockEntriesUntilTheyCanAgain) {
  trader->settings.max_daily_loss_paper = Decimal(500);
  closed("", "M", "-600");
  exec("UPDATE position SET realised_pnl = 'lost'");

  for (int run_number = 0; run_number < 2; ++run_number) {
    auto failed = run(check_daily_risk_limits(trader, clock->now()));
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().starts_with("internal error: ")) << failed.error();
  }
  EXPECT_TRUE(kills().empty()) << "an unreadable loss is not a zero loss, nor a limit reached";
  const auto block = risk_entry_block(*trader);
  ASSERT_TRUE(block.has_value());
  EXPECT_TRUE(block->starts_with("daily loss limits can't be checked (internal error: ")) << *block;
  const auto warned = events_of<Notice>();
  ASSERT_EQ(warned.size(), 1U) << "one warning while it stays unreadable";
  EXPECT_EQ(warned[0].level, NoticeLevel::Warning);
  EXPECT_TRUE(warned[0].message.ends_with("New entries are blocked until they can."))
      << warned[0].message;

  exec("UPDATE position SET realised_pnl = '-600'");
  check();
  EXPECT_EQ(risk_entry_block(*trader), std::nullopt);
  EXPECT_EQ(
      events_of<Notice>().back(),
      (Notice{NoticeLevel::Info, "Daily loss limits are checked again. New entries are allowed."}));
  EXPECT_EQ(kills().size(), 1U);
}

TEST_F(RiskLimitsIntegration, TheTickDutiesRunAtMostOnceASecond) {
  EXPECT_TRUE(price_tick_duties_due(*trader));
  EXPECT_FALSE(price_tick_duties_due(*trader));
  clock->advance(std::chrono::milliseconds(999));
  EXPECT_FALSE(price_tick_duties_due(*trader));
  clock->advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(price_tick_duties_due(*trader));
}

}  // namespace
}  // namespace zolt::engine
