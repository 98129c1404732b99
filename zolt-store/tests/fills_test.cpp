#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/store/fills.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

class FillsIntegration : public testing::StoreIntegrationBase {
 protected:
  void fill(const std::string& order_id, const std::string& mode, std::int64_t at,
            const std::string& side = "BUY", const std::string& price = "101.5",
            const std::string& exchange = "nfo") {
    exec(fmt::format(
        "INSERT INTO fill (order_id, mode, exchange, tradingsymbol, side, quantity, price, at) "
        "VALUES ('{}', '{}', '{}', 'NIFTY25JANFUT', '{}', 75, '{}', {})",
        order_id, mode, exchange, side, price, at));
  }
  void order(const std::string& order_id, const std::string& mode, const std::string& intent_id,
             const std::string& tag, const std::string& product = "NRML") {
    exec(fmt::format(
        "INSERT INTO broker_order (order_id, mode, intent_id, tag, exchange, tradingsymbol, side, "
        "quantity, filled_quantity, average_price, order_type, product, status, placed_at, "
        "updated_at) VALUES ('{}', '{}', {}, {}, 'NFO', 'NIFTY25JANFUT', 'BUY', 75, 75, '0', "
        "'MARKET', '{}', 'complete', 1, 1)",
        order_id, mode, intent_id, tag, product));
  }
  void intent(const std::string& id, const std::string& strategy_id) {
    exec(fmt::format(
        "INSERT INTO order_intent (id, strategy_id, mode, exchange, tradingsymbol, side, "
        "quantity, order_type, product, purpose, status, created_at, updated_at) VALUES ('{}', "
        "{}, 'paper', 'NFO', 'NIFTY25JANFUT', 'BUY', 75, 'MARKET', 'NRML', 'entry', 'placed', 1, "
        "1)",
        id, strategy_id));
  }
};

TEST_F(FillsIntegration, LoadsTheModesFillsInTimeThenInsertionOrder) {
  fill("B2", "paper", 200);
  fill("B1", "paper", 100);
  fill("B3", "paper", 200, "SELL");
  fill("L1", "live", 150);
  fill("B0", "paper", 99);
  const auto fills = call(load_fills_since(*store, TradingMode::Paper, UtcTime(Milliseconds(100))));
  ASSERT_TRUE(fills.has_value()) << fills.error().text();
  std::vector<std::string> ids;
  for (const auto& f : *fills) ids.push_back(f.order_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"B1", "B2", "B3"}));
  const Fill expected{.order_id = "B3",
                      .mode = TradingMode::Paper,
                      .key = {Exchange::NFO, "NIFTY25JANFUT"},
                      .side = Side::Sell,
                      .quantity = 75,
                      .price = *Decimal::parse("101.5"),
                      .at = UtcTime(Milliseconds(200))};
  EXPECT_EQ(fills->back(), expected);

  fill("B4", "paper", 300, "Sell");
  const auto bad = call(load_fills_since(*store, TradingMode::Paper, UtcTime{}));
  ASSERT_FALSE(bad.has_value()) << "one bad row fails the whole call";
  EXPECT_EQ(bad.error().text(),
            "stored data is invalid: bad enum value \"Sell\": unknown variant `Sell`, expected "
            "`BUY` or `SELL`");
}

TEST_F(FillsIntegration, RiskFillsCarryTheirOrdersStrategyAndProduct) {
  intent("i1", "'s1'");
  intent("i2", "NULL");
  order("by-id", "paper", "'i1'", "NULL", "MIS");
  order("by-tag", "paper", "NULL", "'i1'");
  order("no-intent", "paper", "NULL", "'manual'");
  order("manual-intent", "paper", "'i2'", "NULL");
  order("live-only", "live", "'i1'", "NULL");
  fill("by-id", "paper", 100);
  fill("by-tag", "paper", 101);
  fill("no-intent", "paper", 102);
  fill("manual-intent", "paper", 103);
  fill("live-only", "paper", 104);   // its order is stored in the other mode only
  fill("not-stored", "paper", 105);  // its order is not stored at all
  fill("by-id", "live", 106);        // the other mode
  fill("by-id", "paper", 99);        // before the start
  const auto fills = call(load_risk_fills(*store, TradingMode::Paper, UtcTime(Milliseconds(100))));
  ASSERT_TRUE(fills.has_value()) << fills.error().text();
  std::vector<std::pair<std::string, Product>> seen;
  for (const auto& f : *fills) seen.emplace_back(f.strategy_id, f.product);
  const std::vector<std::pair<std::string, Product>> expected = {
      {"s1", Product::Mis}, {"s1", Product::Nrml}, {"", Product::Nrml}, {"", Product::Nrml}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(fills->front().key, (InstrumentKey{Exchange::NFO, "NIFTY25JANFUT"}));

  fill("by-tag", "paper", 107, "BUY", "abc");
  const auto bad = call(load_risk_fills(*store, TradingMode::Paper, UtcTime(Milliseconds(100))));
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().text(),
            "stored data is invalid: bad decimal \"abc\": Invalid decimal: unexpected character");
}

}  // namespace
}  // namespace zolt::store
