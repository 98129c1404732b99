#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/engine/day_roll.hpp>

#include "kill_switch_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::book_order;
using testing::ist;

class DayRollIntegration : public testing::ExitPathTest {
 protected:
  std::expected<bool, std::string> roll(UtcTime now) { return run(day_roll(trader, now)); }

  void stored_order(const char* id, const char* exchange, UtcTime placed) {
    exec(std::string("INSERT INTO broker_order (order_id, mode, exchange, tradingsymbol, side, "
                     "quantity, filled_quantity, average_price, order_type, product, status, "
                     "placed_at, updated_at) VALUES ('") +
         id + "', 'live', '" + exchange + "', 'X', 'BUY', 1, 0, '0', 'LIMIT', 'NRML', 'open', " +
         std::to_string(utc_ms(placed)) + ", 0)");
  }

  std::vector<std::string> paper_cancels() {
    std::vector<std::string> ids;
    for (const auto& call : paper->cancel_calls.all()) ids.push_back(call.args);
    return ids;
  }

  broker::BrokerOrder paper_order(std::string id, Exchange exchange, UtcTime placed) {
    broker::BrokerOrder order = book_order(std::move(id), true);
    order.key.exchange = exchange;
    order.placed_at = placed;
    return order;
  }
};

TEST_F(DayRollIntegration, RollsOnceADayClosingTheBooksOfEarlierDays) {
  store::Position yesterday = open("S", "A", 25);
  yesterday.updated_at = ist(2026, 3, 2, 11, 0);
  yesterday.position.realised_pnl = Decimal(-20);
  ASSERT_TRUE(run(store::upsert_position(*db, yesterday)).has_value());
  trader->positions.clear();
  trader->day.daily_duties = {"expiry-exit"};
  paper->orders_answers.set_fallback(testing::book_of({
      paper_order("old", Exchange::NSE, ist(2026, 3, 2, 15, 10)),
      paper_order("old-delta", Exchange::DELTA, ist(2026, 3, 2, 15, 10)),
      paper_order("today", Exchange::NSE, ist(2026, 3, 3, 9, 20)),
  }));
  stored_order("stored-old", "NSE", ist(2026, 3, 2, 15, 10));

  EXPECT_EQ(roll(ist(2026, 3, 3, 0, 0, 5)), true);
  EXPECT_EQ(trader->day.day, ist_date(ist(2026, 3, 3, 0, 0)));
  EXPECT_TRUE(trader->day.daily_duties.empty());
  EXPECT_EQ(paper_cancels(), (std::vector<std::string>{"old"}));
  EXPECT_EQ(texts("SELECT status FROM broker_order"), (std::vector<std::string>{"cancelled"}));
  EXPECT_EQ(events_of<OrdersChanged>(),
            (std::vector<OrdersChanged>{{TradingMode::Paper}, {TradingMode::Live}}));
  EXPECT_EQ(texts("SELECT value FROM app_setting WHERE key = 'perf:2026-03-02:paper:S'"),
            (std::vector<std::string>{R"({"realised":"-20","trades":0})"}));
  ASSERT_EQ(trader->positions.size(), 1U) << "positions reloaded";
  EXPECT_TRUE(trader->positions[0].position.realised_pnl.is_zero());

  EXPECT_EQ(roll(ist(2026, 3, 3, 23, 59)), false);
  EXPECT_EQ(paper->cancel_calls.size(), 1U);
  EXPECT_EQ(roll(ist(2026, 3, 4, 0, 0)), true);
  EXPECT_EQ(events_of<OrdersChanged>().size(), 2U) << "nothing expired: no event";
}

TEST_F(DayRollIntegration, AFailedRollIsRetriedOnTheNextCallUntilItSucceeds) {
  store::Position yesterday = open("S", "A", 25);
  yesterday.updated_at = ist(2026, 3, 2, 11, 0);
  ASSERT_TRUE(run(store::upsert_position(*db, yesterday)).has_value());
  exec(
      "CREATE TRIGGER refuse_perf BEFORE INSERT ON app_setting "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const auto untouched = std::vector<std::string>{std::to_string(utc_ms(ist(2026, 3, 2, 11, 0)))};

  for (const UtcTime now : {ist(2026, 3, 3, 10, 0), ist(2026, 3, 3, 10, 0, 20)}) {
    auto failed = roll(now);
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().starts_with("internal error: ")) << failed.error();
    EXPECT_EQ(texts("SELECT updated_at FROM position"), untouched);
  }

  exec("DROP TRIGGER refuse_perf");
  EXPECT_EQ(roll(ist(2026, 3, 3, 10, 0, 40)), true);
  EXPECT_EQ(texts("SELECT updated_at FROM position"),
            (std::vector<std::string>{std::to_string(utc_ms(ist(2026, 3, 3, 0, 0)))}));
  EXPECT_EQ(roll(ist(2026, 3, 3, 10, 1)), false);
}

TEST_F(DayRollIntegration, TheClockDutiesEmptyTheDaysKillsAfterARollOnly) {
  const ModeScope global{TradingMode::Live, "global"};
  trader->kill.kill_set[global] = true;
  trader->held_exits[PositionKey{}] = HeldExit{};
  trader->position_notes[PositionKey{}] = PositionNote{};
  ASSERT_TRUE(run(clock_duties_day_roll(trader, ist(2026, 3, 3, 10, 0))).has_value());
  EXPECT_TRUE(trader->kill.kill_set.empty());
  EXPECT_TRUE(trader->held_exits.empty());
  EXPECT_TRUE(trader->position_notes.empty());

  trader->kill.kill_set[global] = true;
  ASSERT_TRUE(run(clock_duties_day_roll(trader, ist(2026, 3, 3, 10, 0, 20))).has_value());
  EXPECT_TRUE(trader->kill.kill_set.contains(global));
}

}  // namespace
}  // namespace zolt::engine
