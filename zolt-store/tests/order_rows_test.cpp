#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <zolt/store/order_rows.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

using testing::LiteralRow;

const LiteralRow kIntent = {
    {"id", "'i1'"},         {"alert_id", "7"},      {"strategy_id", "'s1'"},
    {"mode", "'paper'"},    {"exchange", "'NFO'"},  {"tradingsymbol", "'NIFTY25AUG24000CE'"},
    {"side", "'BUY'"},      {"quantity", "75"},     {"order_type", "'LIMIT'"},
    {"product", "'NRML'"},  {"price", "'101.50'"},  {"trigger_price", "NULL"},
    {"purpose", "'entry'"}, {"status", "'placed'"}, {"broker_order_id", "'B1'"},
    {"error", "NULL"},      {"created_at", "1000"}, {"updated_at", "2000"},
    {"account_id", "NULL"}};

const LiteralRow kBrokerOrder = {{"order_id", "'B1'"},
                                 {"mode", "'live'"},
                                 {"intent_id", "'i1'"},
                                 {"tag", "NULL"},
                                 {"exchange", "'nse'"},
                                 {"tradingsymbol", "'INFY'"},
                                 {"side", "'SELL'"},
                                 {"quantity", "10"},
                                 {"filled_quantity", "4"},
                                 {"average_price", "'1500.05'"},
                                 {"order_type", "'SL'"},
                                 {"product", "'CNC'"},
                                 {"price", "'1490'"},
                                 {"trigger_price", "'1495.5'"},
                                 {"status", "'trigger_pending'"},
                                 {"status_message", "'waiting'"},
                                 {"placed_at", "1737000000000"},
                                 {"updated_at", "1737000000500"}};

// The open-intents join of kIntent without a broker order row.
const LiteralRow kOpenAlone = kIntent.with("order_status", "NULL")
                                  .with("order_quantity", "NULL")
                                  .with("order_filled", "NULL")
                                  .with("order_price", "NULL");

class OrderRows : public testing::RowDecoding {};

TEST_F(OrderRows, DecodesAnIntentIntoItsRequest) {
  const auto intent = decode(kIntent.with("trigger_price", "'101.25'").with("price", "NULL"),
                             order_intent_from_row);
  ASSERT_TRUE(intent.has_value()) << intent.error().text();
  EXPECT_EQ(intent->id, "i1");
  EXPECT_EQ(intent->alert_id, 7);
  EXPECT_EQ(intent->mode, TradingMode::Paper);
  EXPECT_EQ(intent->purpose, IntentPurpose::Entry);
  EXPECT_EQ(intent->status, IntentStatus::Placed);
  EXPECT_EQ(intent->broker_order_id, "B1");
  const broker::OrderRequest request{
      .key = {Exchange::NFO, "NIFTY25AUG24000CE"},
      .side = Side::Buy,
      .quantity = 75,
      .order_type = OrderType::Limit,
      .product = Product::Nrml,
      .price = std::nullopt,
      .trigger_price = *Decimal::parse("101.25"),
      .validity = Validity::Day,
      .tag = "i1",
  };
  EXPECT_EQ(intent->request, request) << "validity DAY and the intent id as tag, always";
  EXPECT_EQ(intent->created_at, UtcTime(Milliseconds(1000)));
}

TEST_F(OrderRows, DecodesABrokerOrder) {
  const auto order = decode(kBrokerOrder, broker_order_from_row);
  ASSERT_TRUE(order.has_value()) << order.error().text();
  const broker::BrokerOrder expected{
      .order_id = "B1",
      .mode = TradingMode::Live,
      .tag = std::nullopt,
      .key = {Exchange::NSE, "INFY"},
      .side = Side::Sell,
      .quantity = 10,
      .filled_quantity = 4,
      .average_price = *Decimal::parse("1500.05"),
      .order_type = OrderType::Sl,
      .product = Product::Cnc,
      .price = *Decimal::parse("1490"),
      .trigger_price = *Decimal::parse("1495.5"),
      .status = OrderStatus::TriggerPending,
      .status_message = "waiting",
      .placed_at = UtcTime(Milliseconds(1737000000000)),
      .updated_at = UtcTime(Milliseconds(1737000000500)),
  };
  EXPECT_EQ(*order, expected);
}

TEST_F(OrderRows, RefusesTheFirstBadColumnWithItsText) {
  struct Case {
    const char* name;
    LiteralRow row;
    bool intent;  // decoded as an intent, else as a broker order
    std::string error;
  };
  const std::string invalid = "stored data is invalid: ";
  const Case cases[] = {
      {"lower-case side", kBrokerOrder.with("side", "'buy'"), false,
       invalid + "bad enum value \"buy\": unknown variant `buy`, expected `BUY` or `SELL`"},
      {"upper-case status", kBrokerOrder.with("status", "'CANCELLED'"), false,
       invalid + "bad enum value \"CANCELLED\": unknown variant `CANCELLED`, expected one of "
                 "`pending`, `open`, `trigger_pending`, `complete`, `cancelled`, `rejected`"},
      {"mode", kIntent.with("mode", "'Paper'"), true,
       invalid + "bad value \"Paper\": unknown mode \"Paper\" (expected \"live\" or \"paper\")"},
      {"exchange", kIntent.with("exchange", "'NSE '"), true,
       invalid + "bad value \"NSE \": unknown exchange \"NSE \""},
      {"empty price", kIntent.with("price", "''"), true,
       invalid + "bad decimal \"\": Invalid decimal: empty"},
      {"average price", kBrokerOrder.with("average_price", "'abc'"), false,
       invalid + "bad decimal \"abc\": Invalid decimal: unexpected character"},
      {"purpose", kIntent.with("purpose", "'Exit'"), true,
       invalid + "bad enum value \"Exit\": unknown variant `Exit`, expected one of `entry`, "
                 "`exit`, `stop_loss`, `target`, `square_off`, `kill_switch`, `manual`"},
      {"order type", kIntent.with("order_type", "'SL-M'"), true,
       invalid + "bad enum value \"SL-M\": unknown variant `SL-M`, expected one of `MARKET`, "
                 "`LIMIT`, `SL`, `SL_M`"},
      {"mode before side", kIntent.with("side", "'buy'").with("mode", "'x'"), true,
       invalid + "bad value \"x\": unknown mode \"x\" (expected \"live\" or \"paper\")"},
  };
  for (const auto& c : cases) {
    const auto error = c.intent ? decode(c.row, order_intent_from_row).error().text()
                                : decode(c.row, broker_order_from_row).error().text();
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST_F(OrderRows, ReadsQuantitiesAndTimesLeniently) {
  struct Case {
    const char* created_at;
    UtcTime created;
  };
  const Case cases[] = {
      {"-1", UtcTime(Milliseconds(-1))},
      {"9223372036854775807", UtcTime{}},
      {"253402300800000", UtcTime{}},  // 10000-01-01
  };
  for (const auto& [stored, created] : cases) {
    const auto intent = decode(kIntent.with("created_at", stored), order_intent_from_row);
    ASSERT_TRUE(intent.has_value()) << stored;
    EXPECT_EQ(intent->created_at, created) << stored;
  }
  const auto order = decode(kBrokerOrder.with("quantity", "4294967297"), broker_order_from_row);
  EXPECT_EQ(order->quantity, 1u) << "the low 32 bits";
}

TEST_F(OrderRows, TakesAnOpenIntentsPriceFromItsOrderOnlyWhenThereIsOne) {
  struct Case {
    const char* name;
    LiteralRow row;
    std::optional<OrderStatus> status;
    std::uint32_t quantity;
    std::uint32_t filled;
    std::optional<std::string> price;
  };
  const Case cases[] = {
      {"no broker order", kOpenAlone, std::nullopt, 75, 0, "101.50"},
      {"working order without a price",
       kOpenAlone.with("order_status", "'open'")
           .with("order_quantity", "75")
           .with("order_filled", "25"),
       OrderStatus::Open, 75, 25, std::nullopt},
      {"working order with its own price",
       kOpenAlone.with("order_status", "'pending'")
           .with("order_quantity", "150")
           .with("order_filled", "0")
           .with("order_price", "'99.5'"),
       OrderStatus::Pending, 150, 0, "99.5"},
  };
  for (const auto& c : cases) {
    const auto open = decode(c.row, open_intent_from_row);
    ASSERT_TRUE(open.has_value()) << c.name << ": " << open.error().text();
    EXPECT_EQ(open->intent.id, "i1") << c.name;
    EXPECT_EQ(open->order_status, c.status) << c.name;
    EXPECT_EQ(open->order_quantity, c.quantity) << c.name;
    EXPECT_EQ(open->order_filled, c.filled) << c.name;
    EXPECT_EQ(open->order_price ? std::optional(open->order_price->text()) : std::nullopt, c.price)
        << c.name;
  }
  const auto unknown = decode(kOpenAlone.with("order_status", "'done'"), open_intent_from_row);
  ASSERT_FALSE(unknown.has_value()) << "a sound intent with an unknown joined status";
  EXPECT_EQ(unknown.error().kind(), StoreErrorKind::Corrupt);
}

TEST(IntentStatusText, IsTheStoredText) {
  EXPECT_EQ(intent_status_str(IntentStatus::Created), "created");
  EXPECT_EQ(intent_status_str(IntentStatus::Blocked), "blocked");
}

}  // namespace
}  // namespace zolt::store
