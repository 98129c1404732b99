#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/engine/engine_start.hpp>
#include <zolt/engine/holidays.hpp>

#include "kill_switch_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::ist;

class EngineStartIntegration : public testing::ExitPathTest {
 protected:
  TextResult start() { return run(engine_start(trader)); }

  struct Intent {
    std::string id;
    const char* mode = "paper";
    const char* exchange = "NFO";
    const char* order_type = "MARKET";
    const char* purpose = "exit";
    const char* status = "sent";
    const char* broker_order_id = "NULL";
    UtcTime created;
  };
  void intent(const Intent& i) {
    const std::string created = std::to_string(utc_ms(i.created));
    exec(
        "INSERT INTO order_intent (id, strategy_id, mode, exchange, tradingsymbol, side, quantity, "
        "order_type, product, purpose, status, broker_order_id, created_at, updated_at) VALUES ('" +
        i.id + "', 'S', '" + i.mode + "', '" + i.exchange + "', 'X', 'SELL', 50, '" + i.order_type +
        "', 'NRML', '" + i.purpose + "', '" + i.status + "', " + i.broker_order_id + ", " +
        created + ", " + created + ")");
  }
  void exit_intent(const std::string& id) {
    exec("INSERT INTO exit_intent (intent_id) VALUES ('" + id + "')");
  }
  PositionKey key_of(Exchange exchange, TradingMode mode = TradingMode::Paper) {
    return {mode, "S", exchange, "X", Product::Nrml};
  }
};

TEST_F(EngineStartIntegration, AFirstStartOnAnEmptyStoreLoadsTheBuiltInHolidaysAndNothingElse) {
  ASSERT_TRUE(start().has_value());
  EXPECT_EQ(trader->calendar->holidays().size(), kBuiltInHolidays.size());
  EXPECT_EQ(trader->day.day, ist_date(clock->now()));
  EXPECT_TRUE(trader->tracked_orders.empty());
  EXPECT_TRUE(trader->stops_in_doubt.empty());
  EXPECT_TRUE(trader->kill.kill_set.empty());
}

TEST_F(EngineStartIntegration, WorkingExitsOfTodayAreTrackedAgain) {
  const UtcTime today = ist(2026, 3, 3, 9, 30);
  const UtcTime yesterday = ist(2026, 3, 2, 14, 0);
  intent({.id = "Qsent", .created = today});
  intent({.id = "Qplaced", .status = "placed", .created = today});
  intent({.id = "Qentry", .purpose = "entry", .created = today});
  intent({.id = "Qold", .created = yesterday});
  intent({.id = "Qdelta", .exchange = "DELTA", .created = yesterday});
  for (const char* id : {"Qsent", "Qplaced", "Qold", "Qdelta"}) exit_intent(id);

  ASSERT_TRUE(start().has_value());
  ASSERT_EQ(trader->tracked_orders.size(), 2U);
  const auto& nfo = trader->tracked_orders.at(key_of(Exchange::NFO));
  ASSERT_EQ(nfo.size(), 2U);
  EXPECT_EQ(nfo[0].order_id, "Qsent");
  EXPECT_TRUE(nfo[0].not_placed);
  EXPECT_EQ(nfo[0].quantity, 50U);
  EXPECT_EQ(nfo[0].at, clock->steady_now() - (clock->now() - today));
  EXPECT_EQ(nfo[1].order_id, "Qplaced");
  EXPECT_FALSE(nfo[1].not_placed);
  EXPECT_EQ(trader->tracked_orders.at(key_of(Exchange::DELTA))[0].order_id, "Qdelta");
}

TEST_F(EngineStartIntegration, BrokerStopLossesNeverConfirmedAreInDoubt) {
  const UtcTime today = ist(2026, 3, 3, 9, 30);
  intent({.id = "Qdoubt",
          .mode = "live",
          .order_type = "SL_M",
          .purpose = "stop_loss",
          .created = today});
  intent({.id = "Qknown",
          .exchange = "NSE",
          .order_type = "SL",
          .purpose = "stop_loss",
          .broker_order_id = "'b1'",
          .created = today});
  intent({.id = "Qplaced",
          .exchange = "BSE",
          .order_type = "SL",
          .purpose = "stop_loss",
          .status = "placed",
          .created = today});
  intent({.id = "Qlimit",
          .exchange = "MCX",
          .order_type = "LIMIT",
          .purpose = "stop_loss",
          .created = today});

  ASSERT_TRUE(start().has_value());
  const PositionKey doubt = key_of(Exchange::NFO, TradingMode::Live);
  EXPECT_EQ(trader->stops_in_doubt, (std::unordered_set<PositionKey>{doubt}));
  ASSERT_EQ(trader->stop_lookups.size(), 1U);
  EXPECT_EQ(trader->stop_lookups.at(doubt).intent_id, "Qdoubt");
  EXPECT_FALSE(trader->stop_lookups.at(doubt).last_lookup.has_value());
}

TEST_F(EngineStartIntegration, TodaysKillsComeBackWithTheUsersMark) {
  const std::string now = std::to_string(clock->now_ms());
  exec(
      "INSERT INTO risk_day (trading_date, scope, mode, killed_at, kill_reason, kill_by_user) "
      "VALUES ('2026-03-03', 'global', 'live', " +
      now +
      ", 'manual kill switch', 1), "
      "('2026-03-03', 'S', 'paper', " +
      now +
      ", 'daily loss', 0), "
      "('2026-03-03', 'T', 'paper', NULL, NULL, 0), "
      "('2026-03-02', 'global', 'paper', " +
      now + ", 'old', 1)");
  ASSERT_TRUE(start().has_value());
  EXPECT_EQ(trader->kill.kill_set,
            (std::unordered_map<ModeScope, bool>{{{TradingMode::Live, "global"}, true},
                                                 {{TradingMode::Paper, "S"}, false}}));
  EXPECT_TRUE(trader->kill.reset_counts.empty());
}

TEST_F(EngineStartIntegration, ParkedLegsLoadAfterTheStopsInDoubtAndBeforeTodaysKills) {
  intent({.id = "Qdoubt", .order_type = "SL_M", .purpose = "stop_loss", .created = clock->now()});
  exec(
      "INSERT INTO risk_day (trading_date, scope, mode, killed_at, kill_reason) VALUES "
      "('2026-03-03', 'global', 'paper', " +
      std::to_string(clock->now_ms()) + ", 'daily loss')");
  std::vector<std::size_t> seen;  // stops in doubt, kills
  trader->hooks.load_parked_legs = [&seen](TraderPtr engine) {
    seen = {engine->stops_in_doubt.size(), engine->kill.kill_set.size()};
    return []() -> Task<void> { co_return; }();
  };
  ASSERT_TRUE(start().has_value());
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(trader->kill.kill_set.size(), 1U);
}

TEST_F(EngineStartIntegration, AStoreThatCannotBeReadStopsTheStartUp) {
  exec("DROP TABLE risk_day");
  auto started = start();
  ASSERT_FALSE(started.has_value());
  EXPECT_TRUE(started.error().starts_with("internal error: ")) << started.error();
  EXPECT_TRUE(trader->kill.kill_set.empty());
}

}  // namespace
}  // namespace zolt::engine
