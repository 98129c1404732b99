#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include <zolt/log/redact.hpp>
#include <zolt/store/orders.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

using std::chrono::days;
using std::chrono::hours;

// kTestNow is 2025-01-30T10:00Z, so today in India began at 2025-01-29T18:30Z.
const std::int64_t kDayStart = utc_ms(ist_day_start(testing::kTestNow));
const std::int64_t kHour = 3600 * 1000;

struct IntentRow {
  std::string id;
  std::string mode = "paper";
  std::string exchange = "NFO";
  std::string status = "created";
  std::int64_t created_at = kDayStart + kHour;
  std::string strategy_id = "'s1'";  // SQL literal
  std::string broker_order_id = "NULL";
  std::string price = "NULL";
};

struct OrderRow {
  std::string order_id;
  std::string mode = "paper";
  std::string exchange = "NFO";
  std::string status = "open";
  std::int64_t placed_at = kDayStart + kHour;
  std::string intent_id = "NULL";  // SQL literal
  std::string tag = "NULL";
};

class OrdersIntegration : public testing::StoreIntegrationBase {
 protected:
  void add(const IntentRow& i) {
    exec(fmt::format(
        "INSERT INTO order_intent (id, strategy_id, mode, exchange, tradingsymbol, side, "
        "quantity, order_type, product, price, purpose, status, broker_order_id, created_at, "
        "updated_at) VALUES ('{}', {}, '{}', '{}', 'SYM', 'BUY', 10, 'LIMIT', 'NRML', {}, "
        "'entry', '{}', {}, {}, {})",
        i.id, i.strategy_id, i.mode, i.exchange, i.price, i.status, i.broker_order_id, i.created_at,
        i.created_at));
  }
  void add(const OrderRow& o) {
    exec(fmt::format(
        "INSERT INTO broker_order (order_id, mode, intent_id, tag, exchange, tradingsymbol, "
        "side, quantity, filled_quantity, average_price, order_type, product, price, status, "
        "placed_at, updated_at) VALUES ('{}', '{}', {}, {}, '{}', 'SYM', 'BUY', 75, 25, '0', "
        "'LIMIT', 'NRML', NULL, '{}', {}, {})",
        o.order_id, o.mode, o.intent_id, o.tag, o.exchange, o.status, o.placed_at, o.placed_at));
  }
  template <class T, class Id>
  static std::vector<std::string> ids(const std::vector<T>& rows, Id id) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(id(row));
    return out;
  }
  static std::vector<std::string> order_ids(const std::vector<broker::BrokerOrder>& orders) {
    return ids(orders, [](const broker::BrokerOrder& o) { return o.order_id; });
  }
  std::optional<OrderIntent> intent(const std::string& id) {
    auto found = call(get_order_intent(*store, id));
    EXPECT_TRUE(found.has_value());
    return found ? *found : std::nullopt;
  }
};

TEST(IstDayStart, IsMidnightInIndiaAsUtc) {
  using namespace std::chrono;
  const auto jan30 = sys_days{year{2025} / 1 / 30};
  struct Case {
    UtcTime now;
    UtcTime start;
  };
  const Case cases[] = {
      {jan30 + hours(18) + minutes(29) + seconds(59) + milliseconds(999),
       jan30 - days(1) + hours(18) + minutes(30)},
      {jan30 + hours(18) + minutes(30), jan30 + hours(18) + minutes(30)},
      {jan30, jan30 - days(1) + hours(18) + minutes(30)},
  };
  for (const auto& [now, start] : cases) EXPECT_EQ(ist_day_start(now), start);
}

TEST_F(OrdersIntegration, WorkingOrdersAreTodaysOrStillAtTheExchange) {
  add(OrderRow{.order_id = "yesterday", .mode = "live", .placed_at = kDayStart - 1});
  add(OrderRow{.order_id = "gtc-old",
               .mode = "live",
               .exchange = "DELTA",
               .placed_at = kDayStart - 3 * 24 * kHour});
  add(OrderRow{.order_id = "done", .mode = "live", .status = "complete"});
  add(OrderRow{.order_id = "cancelled", .mode = "live", .status = "cancelled"});
  add(OrderRow{
      .order_id = "rejected-gtc", .mode = "live", .exchange = "DELTA", .status = "rejected"});
  add(OrderRow{.order_id = "trigger",
               .mode = "live",
               .status = "trigger_pending",
               .placed_at = kDayStart + 2 * kHour});
  add(OrderRow{.order_id = "pending", .mode = "live", .status = "pending", .placed_at = kDayStart});
  add(OrderRow{.order_id = "paper", .mode = "paper"});
  const auto working = call(list_working_orders(*store, TradingMode::Live));
  ASSERT_TRUE(working.has_value()) << working.error().text();
  EXPECT_EQ(order_ids(*working), (std::vector<std::string>{"gtc-old", "pending", "trigger"}));
}

TEST_F(OrdersIntegration, RecentListsAreNewestFirstAndCapped) {
  add(OrderRow{.order_id = "p1", .mode = "paper", .placed_at = 1});
  add(OrderRow{.order_id = "l2", .mode = "live", .placed_at = 2});
  add(OrderRow{.order_id = "p3", .mode = "paper", .placed_at = 3});
  struct Case {
    std::optional<TradingMode> mode;
    std::int64_t limit;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {std::nullopt, 10, {"p3", "l2", "p1"}},
      {TradingMode::Paper, 10, {"p3", "p1"}},
      {TradingMode::Live, 10, {"l2"}},
      {std::nullopt, 0, {"p3"}},
      {std::nullopt, -4, {"p3"}},
  };
  for (const auto& c : cases) {
    const auto listed = call(list_recent_broker_orders(*store, c.mode, c.limit));
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(order_ids(*listed), c.ids) << c.limit;
  }

  exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5001) "
      "INSERT INTO broker_order (order_id, mode, exchange, tradingsymbol, side, quantity, "
      "filled_quantity, average_price, order_type, product, status, placed_at, updated_at) "
      "SELECT 'bulk' || i, 'live', 'NSE', 'SYM', 'BUY', 1, 0, '0', 'MARKET', 'MIS', 'open', i, i "
      "FROM n");
  exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1001) "
      "INSERT INTO order_intent (id, mode, exchange, tradingsymbol, side, quantity, order_type, "
      "product, purpose, status, created_at, updated_at) "
      "SELECT 'bulk' || i, CASE WHEN i % 2 = 0 THEN 'live' ELSE 'paper' END, 'NSE', 'SYM', "
      "'BUY', 1, 'MARKET', 'MIS', 'entry', 'created', i, i FROM n");
  EXPECT_EQ(call(list_recent_broker_orders(*store, std::nullopt, 10000))->size(), 5000u);
  const auto intents = call(list_recent_intents(*store, 5000));
  ASSERT_TRUE(intents.has_value());
  EXPECT_EQ(intents->size(), 1000u);
  EXPECT_EQ(intents->front().id, "bulk1001");
  EXPECT_EQ(call(list_recent_intents(*store, 0))->size(), 1u);
}

TEST_F(OrdersIntegration, OpenIntentsAreThoseStillWorking) {
  add(IntentRow{.id = "a-placed-done", .status = "placed", .broker_order_id = "'B-done'"});
  add(OrderRow{.order_id = "B-done", .status = "complete"});
  add(IntentRow{.id = "b-placed-missing",
                .status = "placed",
                .created_at = kDayStart + 2,
                .broker_order_id = "'B-missing'",
                .price = "'99.5'"});
  add(IntentRow{.id = "c-failed", .status = "failed"});
  add(IntentRow{.id = "d-blocked", .status = "blocked"});
  add(IntentRow{
      .id = "e-manual", .status = "sent", .created_at = kDayStart + 3, .strategy_id = "NULL"});
  add(IntentRow{.id = "f-yesterday", .created_at = kDayStart - 1});
  add(IntentRow{.id = "g-gtc-old", .exchange = "DELTA", .created_at = kDayStart - 3 * 24 * kHour});
  add(IntentRow{.id = "h-working",
                .status = "placed",
                .created_at = kDayStart + 4,
                .strategy_id = "'s2'",
                .broker_order_id = "'B-open'"});
  add(OrderRow{.order_id = "B-open", .status = "open"});
  add(IntentRow{.id = "i-live", .mode = "live"});

  struct Case {
    std::optional<std::string> strategy;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {std::nullopt, {"g-gtc-old", "b-placed-missing", "e-manual", "h-working"}},
      {"", {"e-manual"}},
      {"s2", {"h-working"}},
      {"s1", {"g-gtc-old", "b-placed-missing"}},
  };
  for (const auto& c : cases) {
    const auto open = call(
        open_intents(*store, TradingMode::Paper, c.strategy, ist_day_start(testing::kTestNow)));
    ASSERT_TRUE(open.has_value()) << open.error().text();
    EXPECT_EQ(ids(*open, [](const OpenIntentRow& r) { return r.intent.id; }), c.ids)
        << c.strategy.value_or("(all)");
  }
  const auto all = call(
      open_intents(*store, TradingMode::Paper, std::nullopt, ist_day_start(testing::kTestNow)));
  const auto& missing = (*all)[1];
  EXPECT_EQ(missing.order_status, std::nullopt);
  EXPECT_EQ(missing.order_quantity, 10u);
  EXPECT_EQ(missing.order_filled, 0u);
  EXPECT_EQ(missing.order_price, Decimal::parse("99.5").value());
  const auto& working = (*all)[3];
  EXPECT_EQ(working.order_status, OrderStatus::Open);
  EXPECT_EQ(working.order_quantity, 75u);
  EXPECT_EQ(working.order_filled, 25u);
}

TEST_F(OrdersIntegration, TiesBrokerOrdersBackToTheirIntents) {
  add(IntentRow{.id = "i-direct", .broker_order_id = "'B1'"});
  add(OrderRow{.order_id = "B1", .intent_id = "'i-direct'"});
  // B2's intent id names an intent that is gone: the newest intent carrying B2 since `since`.
  add(OrderRow{.order_id = "B2", .intent_id = "'i-gone'"});
  add(IntentRow{.id = "i-old", .created_at = kDayStart - 10, .broker_order_id = "'B2'"});
  add(IntentRow{.id = "i-b2-first", .created_at = kDayStart + 1, .broker_order_id = "'B2'"});
  add(IntentRow{.id = "i-b2-newest", .created_at = kDayStart + 2, .broker_order_id = "'B2'"});
  add(IntentRow{.id = "i-b3", .broker_order_id = "'B3'"});  // no broker order row at all

  struct Case {
    const char* order_id;
    std::optional<std::string> intent;
  };
  const Case cases[] = {{"B1", "i-direct"}, {"B2", "i-b2-newest"}, {"B3", "i-b3"}, {"B9", {}}};
  for (const auto& [order_id, expected] : cases) {
    const auto found = call(find_intent_for_broker_order(*store, TradingMode::Paper, order_id,
                                                         ist_day_start(testing::kTestNow)));
    ASSERT_TRUE(found.has_value()) << order_id;
    EXPECT_EQ(*found ? std::optional((*found)->id) : std::nullopt, expected) << order_id;
  }
  EXPECT_EQ(call(get_broker_order(*store, TradingMode::Live, "B1")), std::nullopt)
      << "the key includes the mode";
  EXPECT_EQ(call(get_order_intent(*store, "nobody")), std::nullopt);

  exec("INSERT INTO exit_intent (intent_id) VALUES ('i-direct')");
  EXPECT_EQ(call(is_exit_intent(*store, "i-direct")), true);
  EXPECT_EQ(call(is_exit_intent(*store, "i-b3")), false);
}

TEST_F(OrdersIntegration, ListsAStrategysBrokerOrdersByIntentOrTag) {
  add(IntentRow{.id = "i1", .strategy_id = "'s1'"});
  add(IntentRow{.id = "i-manual", .strategy_id = "NULL"});
  add(OrderRow{.order_id = "by-id", .placed_at = kDayStart + 1, .intent_id = "'i1'"});
  add(OrderRow{.order_id = "by-tag", .placed_at = kDayStart + 2, .tag = "'i1'"});
  add(OrderRow{.order_id = "too-old", .placed_at = kDayStart - 1, .intent_id = "'i1'"});
  add(OrderRow{.order_id = "manual", .placed_at = kDayStart + 3, .intent_id = "'i-manual'"});
  add(OrderRow{.order_id = "stranger", .placed_at = kDayStart + 4, .tag = "'nobody'"});
  const auto listed = call(load_strategy_broker_orders_since(*store, TradingMode::Paper, "s1",
                                                             ist_day_start(testing::kTestNow)));
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(order_ids(*listed), (std::vector<std::string>{"by-tag", "by-id"}));
}

TEST_F(OrdersIntegration, StatusWritesKeepOrReplaceTheBrokerOrderId) {
  log::redact_register_secret("tok-7f3a9c2e5b1d");
  add(IntentRow{.id = "i1", .status = "sent", .broker_order_id = "'A'"});
  runtime.clock().advance(std::chrono::seconds(5));
  const auto now = runtime.clock().now();

  ASSERT_TRUE(call(update_intent_status(*store, "i1", IntentStatus::Failed, std::nullopt,
                                        "login refused for tok-7f3a9c2e5b1d"))
                  .has_value());
  auto stored = intent("i1");
  EXPECT_EQ(stored->status, IntentStatus::Failed);
  EXPECT_EQ(stored->broker_order_id, "A") << "kept without a new one";
  EXPECT_EQ(stored->error, "login refused for [REDACTED]");
  EXPECT_EQ(stored->updated_at, now);

  ASSERT_TRUE(call(update_intent_status(*store, "i1", IntentStatus::Placed, "B", std::nullopt))
                  .has_value());
  stored = intent("i1");
  EXPECT_EQ(stored->broker_order_id, "B");
  EXPECT_EQ(stored->error, std::nullopt) << "no error clears the stored one";
  EXPECT_TRUE(call(update_intent_status(*store, "nobody", IntentStatus::Sent, {}, {})).has_value());
}

TEST_F(OrdersIntegration, AttachesOnlyTheFirstBrokerOrderId) {
  add(IntentRow{.id = "created", .status = "created"});
  add(IntentRow{.id = "sent", .status = "sent"});
  add(IntentRow{.id = "failed", .status = "failed"});
  add(IntentRow{.id = "has-a", .status = "sent", .broker_order_id = "'A'"});
  runtime.clock().advance(std::chrono::seconds(1));
  struct Case {
    const char* id;
    IntentStatus status;
    const char* broker_order_id;
    bool touched;
  };
  const Case cases[] = {{"created", IntentStatus::Placed, "B", true},
                        {"sent", IntentStatus::Placed, "B", true},
                        {"failed", IntentStatus::Failed, "B", true},
                        {"has-a", IntentStatus::Sent, "A", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(call(attach_broker_order_id(*store, c.id, "B")).has_value());
    const auto stored = intent(c.id);
    EXPECT_EQ(stored->status, c.status) << c.id;
    EXPECT_EQ(stored->broker_order_id, c.broker_order_id) << c.id;
    EXPECT_EQ(stored->updated_at != stored->created_at, c.touched) << c.id;
  }
}

}  // namespace
}  // namespace zolt::store
