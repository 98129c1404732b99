#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include <zolt/core/ist.hpp>
#include <zolt/store/day_roll_rows.hpp>
#include <zolt/store/positions.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

// An IST wall-clock instant of March 2026.
UtcTime ist_march(unsigned day, int hour, int minute) {
  return ist_instant(std::chrono::year{2026} / 3 / day,
                     std::chrono::hours{hour} + std::chrono::minutes{minute});
}

const UtcTime kCutoff = ist_midnight(std::chrono::year{2026} / 3 / 3);
const std::string kCutoffMs = std::to_string(utc_ms(kCutoff));

class DayRollRows : public testing::StoreIntegrationBase {
 protected:
  void put(std::string strategy, std::string symbol, std::int64_t quantity, const char* realised,
           UtcTime updated) {
    Position row = position_new(std::move(strategy), {Exchange::NFO, std::move(symbol)},
                                TradingMode::Paper, Product::Nrml, updated);
    row.position.net_quantity = quantity;
    row.position.average_price = Decimal(100);
    row.position.realised_pnl = *Decimal::parse(realised);
    const auto written = call(upsert_position(*store, row));
    ASSERT_TRUE(written.has_value()) << written.error().text();
  }

  void order(const char* id, const char* exchange, const char* status, UtcTime placed) {
    exec(std::string("INSERT INTO broker_order (order_id, mode, exchange, tradingsymbol, side, "
                     "quantity, filled_quantity, average_price, order_type, product, status, "
                     "placed_at, updated_at) VALUES ('") +
         id + "', 'paper', '" + exchange + "', 'X', 'BUY', 1, 0, '0', 'LIMIT', 'NRML', '" + status +
         "', " + std::to_string(utc_ms(placed)) + ", 0)");
  }

  // The first column of every row, as text.
  std::vector<std::string> texts(std::string_view sql) {
    auto rows = db->fetch_all(sql, [](const sql::Row& row) { return row.get<std::string>(0); });
    EXPECT_TRUE(rows.has_value()) << sql << ": " << rows.error().text();
    return rows.value_or(std::vector<std::string>{});
  }
  std::vector<std::string> positions() {
    return texts(
        "SELECT tradingsymbol || '|' || realised_pnl || '|' || updated_at FROM position "
        "ORDER BY tradingsymbol");
  }
};

TEST_F(DayRollRows, DeletesEarlierFlatRowsAndRestartsTheRestFromTheCutoff) {
  put("S", "A", 0, "150.50", ist_march(2, 15, 20));
  put("S", "B", 25, "-20", ist_march(2, 11, 0));
  put("", "M", -5, "12", ist_march(2, 11, 0));
  put("S", "T", 0, "3", ist_march(3, 9, 30));

  ASSERT_TRUE(call(reset_earlier_positions(*store, kCutoff)).has_value());
  const std::vector<std::string> cleaned{
      "B|0|" + kCutoffMs,
      "M|0|" + kCutoffMs,
      "T|3|" + std::to_string(utc_ms(ist_march(3, 9, 30))),
  };
  EXPECT_EQ(positions(), cleaned);

  ASSERT_TRUE(call(reset_earlier_positions(*store, kCutoff)).has_value());
  EXPECT_EQ(positions(), cleaned) << "a second roll of the date finds nothing before the cutoff";
}

TEST_F(DayRollRows, AFailingStepChangesNoPosition) {
  put("S", "A", 0, "150.50", ist_march(2, 15, 20));
  put("S", "B", 25, "-20", ist_march(2, 11, 0));
  exec(
      "CREATE TRIGGER refuse_reset BEFORE UPDATE ON position "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto reset = call(reset_earlier_positions(*store, kCutoff));
  ASSERT_FALSE(reset.has_value());
  EXPECT_NE(reset.error().text().find("refused"), std::string::npos);
  EXPECT_EQ(texts("SELECT tradingsymbol || '|' || realised_pnl FROM position ORDER BY 1"),
            (std::vector<std::string>{"A|150.50", "B|-20"}))
      << "the flat row's delete is rolled back";
}

TEST_F(DayRollRows, ExpiresEarlierDayOrdersButNotDeltaOrFinalOrTodays) {
  order("old-nse", "NSE", "open", ist_march(2, 15, 10));
  order("old-delta", "DELTA", "open", ist_march(2, 15, 10));
  order("old-done", "NSE", "complete", ist_march(2, 15, 10));
  order("today", "NSE", "pending", ist_march(3, 0, 1));
  const UtcTime now = ist_march(3, 0, 5);

  auto expired = call(expire_earlier_day_orders(*store, now, kCutoff));
  ASSERT_TRUE(expired.has_value()) << expired.error().text();
  EXPECT_EQ(*expired, 1);
  EXPECT_EQ(texts("SELECT order_id || '|' || status || '|' || COALESCE(status_message, '') || '|' "
                  "|| updated_at FROM broker_order ORDER BY order_id"),
            (std::vector<std::string>{
                "old-delta|open||0",
                "old-done|complete||0",
                "old-nse|cancelled|expired: a day order from an earlier session|" +
                    std::to_string(utc_ms(now)),
                "today|pending||0",
            }));
}

}  // namespace
}  // namespace zolt::store
