#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/engine/kill_switch.hpp>
#include <zolt/engine/kill_switch_record.hpp>
#include <zolt/store/audit.hpp>

#include "kill_switch_test_support.hpp"

namespace zolt::engine {
namespace {

using store::AuditActor;
using testing::book_order;

class KillSwitchIntegration : public testing::ExitPathTest {
 protected:
  std::expected<void, std::string> trip(AuditActor actor, TradingMode mode, std::string scope,
                                        std::string reason) {
    return run(trip_kill_switch(trader, actor, mode, std::move(scope), std::move(reason)));
  }

  std::vector<std::string> day_rows() {
    return texts(
        "SELECT trading_date || '|' || scope || '|' || mode || '|' || COALESCE(killed_at, '') || "
        "'|' || COALESCE(kill_reason, '') || '|' || kill_by_user FROM risk_day ORDER BY scope");
  }

  // An intent of the strategy behind a book order's tag.
  void intent(const broker::BrokerOrder& order, const std::string& strategy_id) {
    exec(
        "INSERT INTO order_intent (id, strategy_id, mode, exchange, tradingsymbol, side, "
        "quantity, order_type, product, purpose, status, created_at, updated_at) VALUES ('" +
        *order.tag + "', '" + strategy_id +
        "', 'paper', 'NFO', 'NIFTYFUT', 'BUY', 50, 'MARKET', 'NRML', 'entry', 'placed', 0, 0)");
  }
};

TEST_F(KillSwitchIntegration, AUsersGlobalTripRecordsArmsCancelsOwnOrdersAndSquaresOffAsTheUsers) {
  const auto a = open("S1", "A", 50);
  open("", "M", -25);
  open("S1", "L", 50, TradingMode::Live);
  trader->exit_started[position_key_of(a)] = clock->steady_now();
  paper->orders_answers.set_fallback(testing::book_of({
      book_order("own", true),
      book_order("foreign", false),
      book_order("done", true, OrderStatus::Complete),
      book_order("trigger", true, OrderStatus::TriggerPending),
  }));
  trader->baskets = {{"b1", "S1", TradingMode::Paper}, {"b2", "S1", TradingMode::Live}};

  ASSERT_TRUE(trip(AuditActor::User, TradingMode::Paper, "global", "manual kill switch"));

  EXPECT_EQ(day_rows(),
            (std::vector<std::string>{"2026-03-03|global|paper|" + std::to_string(clock->now_ms()) +
                                      "|manual kill switch|1"}));
  EXPECT_TRUE(trader->kill.kill_set.at(ModeScope{TradingMode::Paper, "global"}));
  EXPECT_TRUE(kill_switch_on(*trader, TradingMode::Paper, "anything"));
  EXPECT_FALSE(kill_switch_on(*trader, TradingMode::Live, "S1"));
  EXPECT_EQ(cancels, (std::vector<std::string>{"paper:own", "paper:trigger"}));
  ASSERT_EQ(trader->baskets.size(), 1U);
  EXPECT_EQ(trader->baskets[0].mode, TradingMode::Live);
  ASSERT_EQ(exits.size(), 2U);
  EXPECT_EQ(exits[0].key, "NFO:A");
  EXPECT_EQ(exits[1].key, "NFO:M");
  EXPECT_EQ(exits[0].request, ExitRequest::user());
  EXPECT_EQ(exits[0].purpose, store::IntentPurpose::KillSwitch);
  EXPECT_FALSE(trader->exit_started.contains(position_key_of(a)));

  EXPECT_EQ(events_of<KillSwitchEvent>(),
            (std::vector<KillSwitchEvent>{{TradingMode::Paper, "global", "manual kill switch"}}));
  EXPECT_TRUE(events_of<Notice>().empty());
  auto audit = run(store::list_recent_audit_events(*db, 10));
  ASSERT_TRUE(audit.has_value());
  ASSERT_EQ(audit->size(), 1U);
  EXPECT_EQ((*audit)[0].kind, "kill_switch.tripped");
  EXPECT_EQ((*audit)[0].actor, "user");
  EXPECT_EQ((*audit)[0].mode, "paper");
  EXPECT_EQ((*audit)[0].details.dump(), R"({"reason":"manual kill switch","scope":"global"})");
}

TEST_F(KillSwitchIntegration, LaterTripsOfTheDayKeepTheFirstKillAndRaiseTheUsersMark) {
  ASSERT_TRUE(trip(AuditActor::System, TradingMode::Paper, "S1", "daily loss"));
  const auto first = day_rows();
  clock->advance(std::chrono::minutes(5));
  ASSERT_TRUE(trip(AuditActor::System, TradingMode::Paper, "S1", "again"));
  EXPECT_EQ(day_rows(), first);
  EXPECT_FALSE(trader->kill.kill_set.at(ModeScope{TradingMode::Paper, "S1"}));

  ASSERT_TRUE(trip(AuditActor::User, TradingMode::Paper, "S1", "mine"));
  ASSERT_TRUE(trip(AuditActor::System, TradingMode::Paper, "S1", "engine"));
  const std::string user_row = first[0].substr(0, first[0].size() - 1) + "1";
  EXPECT_EQ(day_rows(), (std::vector<std::string>{user_row}));
  EXPECT_TRUE(trader->kill.kill_set.at(ModeScope{TradingMode::Paper, "S1"}));
  EXPECT_EQ(events_of<KillSwitchEvent>().size(), 4U);  // every trip runs in full
}

TEST_F(KillSwitchIntegration, AnEngineTripOfAStrategyTouchesOnlyItsOwn) {
  open("S1", "A", 50);
  open("S2", "B", 50);
  const auto mine = book_order("mine", true);
  const auto theirs = book_order("theirs", true);
  intent(mine, "S1");
  intent(theirs, "S2");
  paper->orders_answers.set_fallback(testing::book_of({mine, theirs, book_order("unknown", true)}));

  ASSERT_TRUE(
      trip(AuditActor::System, TradingMode::Paper, "S1", "daily loss ₹10 reached limit ₹10"));
  EXPECT_EQ(cancels, (std::vector<std::string>{"paper:mine"}));
  ASSERT_EQ(exits.size(), 1U);
  EXPECT_EQ(exits[0].key, "NFO:A");
  EXPECT_EQ(exits[0].request, ExitRequest::engine());
  EXPECT_TRUE(kill_switch_on(*trader, TradingMode::Paper, "S1"));
  EXPECT_FALSE(kill_switch_on(*trader, TradingMode::Paper, "S2"));
}

TEST_F(KillSwitchIntegration, AnExitOrderStillClosingItsPositionIsLeftWorking) {
  const auto a = open("S1", "A", 50);
  const auto b = open("S1", "B", 20);
  auto closing = book_order("closing", true);
  auto larger = book_order("larger", true);
  trader->tracked_orders[position_key_of(a)] = {TrackedOrder{*closing.tag, {}, 50, false}};
  trader->tracked_orders[position_key_of(b)] = {TrackedOrder{*larger.tag, {}, 50, false}};
  paper->orders_answers.set_fallback(testing::book_of({closing, larger}));

  ASSERT_TRUE(trip(AuditActor::User, TradingMode::Paper, "global", "manual kill switch"));
  EXPECT_EQ(cancels, (std::vector<std::string>{"paper:larger"}));
}

TEST_F(KillSwitchIntegration, FailuresAreListedInStepOrderInTheNoticeAndTheResult) {
  open("S1", "A", 50);
  open("S1", "B", 50);
  open("S1", "C", 50);
  open("S1", "D", 50);
  paper->orders_answers.set_fallback(testing::book_of({book_order("x", true)}));
  cancel_answers.push_back(std::unexpected(std::string("order already complete")));
  exit_answers = {ExitRefused{"no price"}, ExitStopNotCancelled{},
                  ExitFailed{std::string(kExitHoldStopChanging)}, ExitFailed{"market closed"}};

  auto tripped = trip(AuditActor::User, TradingMode::Paper, "global", "manual kill switch");
  const std::string list =
      "cancel x: order already complete; square off NFO:A: no price; square off NFO:B: its "
      "broker stop-loss could not be cancelled (it may be executing), so no exit was sent; "
      "square off NFO:C held (its broker stop-loss is being changed just now): Dovra keeps "
      "trying; square off NFO:D: market closed";
  ASSERT_FALSE(tripped.has_value());
  EXPECT_EQ(tripped.error(),
            "the kill switch is on (no new entries today), but some actions failed — check your "
            "broker now: " +
                list);
  EXPECT_EQ(
      events_of<Notice>(),
      (std::vector<Notice>{{NoticeLevel::Error,
                            "Kill switch: some actions failed — check your broker now. " + list}}));
}

TEST_F(KillSwitchIntegration, AnUnlistableBookIsAFailureAndTheRestStillRuns) {
  open("S1", "A", 50);
  paper->orders_answers.set_failure(broker::BrokerError::unreachable("connection reset"));
  auto tripped = trip(AuditActor::User, TradingMode::Paper, "global", "manual kill switch");
  ASSERT_FALSE(tripped.has_value());
  EXPECT_NE(tripped.error().find("could not list orders: "), std::string::npos) << tripped.error();
  EXPECT_EQ(exits.size(), 1U);
}

TEST_F(KillSwitchIntegration, AResetWhileSquaringOffStopsAtTheNextPosition) {
  open("S1", "A", 50);
  open("S1", "B", 50);
  on_exit = [this] {  // the user resets the switch meanwhile
    ++trader->kill.reset_counts[ModeScope{TradingMode::Paper, "global"}];
    trader->kill.kill_set.erase(ModeScope{TradingMode::Paper, "global"});
  };
  ASSERT_TRUE(trip(AuditActor::User, TradingMode::Paper, "global", "manual kill switch"));
  EXPECT_EQ(exits.size(), 1U);
  EXPECT_FALSE(kill_switch_on(*trader, TradingMode::Paper, "S1"));
}

TEST_F(KillSwitchIntegration, AKillThatCannotBeRecordedStillCancelsAndSquaresOff) {
  open("S1", "A", 50);
  paper->orders_answers.set_fallback(testing::book_of({book_order("own", true)}));
  exec(
      "CREATE TRIGGER refuse_kill BEFORE INSERT ON risk_day "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto tripped = trip(AuditActor::User, TradingMode::Paper, "global", "manual kill switch");
  ASSERT_FALSE(tripped.has_value());
  EXPECT_TRUE(tripped.error().starts_with(
      "the kill switch is on until Dovra stops, but some actions failed — check your broker now: "
      "the kill switch could not be saved, so entries may go on (internal error: "))
      << tripped.error();
  EXPECT_TRUE(kill_switch_on(*trader, TradingMode::Paper, "S1"));
  EXPECT_EQ(cancels.size(), 1U);
  EXPECT_EQ(exits.size(), 1U);
  EXPECT_EQ(events_of<KillSwitchEvent>().size(), 1U);
  EXPECT_TRUE(texts("SELECT scope FROM risk_day").empty());
}

TEST_F(KillSwitchIntegration, LiveTripsCountWorkingOrdersAtAccountsNotConnected) {
  const auto connected = std::make_shared<testkit::FakeOrderApi>(*clock);
  connected->orders_answers.set_fallback(testing::book_of({book_order("live-own", true)}));
  register_live_broker(*trader, "ACC1", connected);
  const auto now = clock->now_ms();
  const auto insert = [&](const char* id, const char* account, std::int64_t updated,
                          const char* broker_order) {
    exec(std::string("INSERT INTO order_intent (id, strategy_id, account_id, mode, exchange, "
                     "tradingsymbol, side, quantity, order_type, product, purpose, status, "
                     "broker_order_id, created_at, updated_at) VALUES ('") +
         id + "', 'S1', " + account +
         ", 'live', 'NFO', 'X', 'BUY', 1, 'MARKET', 'NRML', 'entry', "
         "'placed', " +
         broker_order + ", " + std::to_string(now) + ", " + std::to_string(updated) + ")");
  };
  insert("Q1", "'ACC2'", now, "'b1'");
  exec(
      "INSERT INTO broker_order (order_id, mode, exchange, tradingsymbol, side, quantity, "
      "filled_quantity, average_price, order_type, product, status, placed_at, updated_at) "
      "VALUES ('b1', 'live', 'NFO', 'X', 'BUY', 1, 0, '0', 'MARKET', 'NRML', 'open', 0, 0)");
  insert("Q2", "NULL", now - 299'000, "NULL");
  insert("Q3", "NULL", now - 300'000, "NULL");  // unanswered too long: not counted
  insert("Q4", "'ACC1'", now, "NULL");

  auto tripped = trip(AuditActor::User, TradingMode::Live, "global", "manual kill switch");
  ASSERT_FALSE(tripped.has_value());
  EXPECT_EQ(tripped.error(),
            "the kill switch is on (no new entries today), but some actions failed — check your "
            "broker now: 1 working order(s) at ACC2 not cancelled: it is not connected; 1 working "
            "order(s) at the default account not cancelled: it is not connected");
  EXPECT_EQ(cancels, (std::vector<std::string>{"kite:live-own"}));
}

}  // namespace
}  // namespace zolt::engine
