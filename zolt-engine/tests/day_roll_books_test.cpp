#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/engine/day_roll_books.hpp>
#include <zolt/store/day_roll_rows.hpp>
#include <zolt/store/positions.hpp>
#include <zolt/store/risk_days.hpp>
#include <zolt/store/settings.hpp>

#include "day_roll_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::ist;

const IstDate kMonday = std::chrono::year{2026} / 3 / 2;
const UtcTime kCutoff = ist_midnight(std::chrono::year{2026} / 3 / 3);

store::Position position(std::string strategy, std::string symbol, std::int64_t quantity,
                         const char* realised, UtcTime updated,
                         TradingMode mode = TradingMode::Paper) {
  store::Position row = store::position_new(std::move(strategy), {Exchange::NFO, std::move(symbol)},
                                            mode, Product::Nrml, updated);
  row.position.net_quantity = quantity;
  row.position.average_price = Decimal(100);
  row.position.realised_pnl = *Decimal::parse(realised);
  return row;
}

TEST(EarlierDayPerformance, SumsStrategyPositionsPerDayModeAndStrategyBeforeTheCutoff) {
  const std::vector<store::Position> positions{
      position("S", "A", 0, "150.50", ist(2026, 3, 2, 15, 20)),
      position("S", "B", 25, "-20", ist(2026, 3, 2, 11, 0)),
      position("S", "C", 0, "7", ist(2026, 2, 27, 15, 0)),
      position("S", "D", 0, "9", ist(2026, 3, 2, 12, 0), TradingMode::Live),
      position("", "E", 0, "99", ist(2026, 3, 2, 12, 0)),
      position("S", "F", 0, "1000", kCutoff),
  };
  const auto days = earlier_day_performance(positions, kCutoff);
  ASSERT_EQ(days.size(), 3U);
  EXPECT_EQ(days[0], (DayPerformance{std::chrono::year{2026} / 2 / 27, TradingMode::Paper, "S",
                                     Decimal(7)}));
  EXPECT_EQ(perf_setting_key(days[1]), "perf:2026-03-02:live:S");
  EXPECT_EQ(days[2].day, kMonday);
  EXPECT_EQ(days[2].realised.text(), "130.50");
  EXPECT_EQ(perf_setting_key(days[2]), "perf:2026-03-02:paper:S");
  EXPECT_EQ(perf_setting_value(days[2], 4).dump(), R"({"realised":"130.50","trades":4})");
}

class DayRollBooksIntegration : public testing::StoreTest {
 protected:
  void put(store::Position row) { ASSERT_TRUE(run(store::upsert_position(*db, row)).has_value()); }
};

TEST_F(DayRollBooksIntegration, WritesThePerfSettingWithTheDaysTradeCount) {
  put(position("S", "A", 0, "150.50", ist(2026, 3, 2, 15, 20)));
  put(position("S", "B", 25, "-20", ist(2026, 3, 2, 11, 0)));
  ASSERT_TRUE(run(store::count_day_trade(*db, kMonday, "S", TradingMode::Paper)).has_value());
  ASSERT_TRUE(run(store::count_day_trade(*db, kMonday, "S", TradingMode::Paper)).has_value());

  ASSERT_TRUE(run(record_earlier_day_performance(*db, kCutoff)).has_value());
  auto stored = run(store::get_setting_text(*db, "perf:2026-03-02:paper:S"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->value_or(""), R"({"realised":"130.50","trades":2})");
}

TEST_F(DayRollBooksIntegration, ASecondRollOfTheDateWritesNoPerfSetting) {
  put(position("S", "A", 0, "150.50", ist(2026, 3, 2, 15, 20)));
  put(position("S", "B", 25, "-20", ist(2026, 3, 2, 11, 0)));
  ASSERT_TRUE(run(store::reset_earlier_positions(*db, kCutoff)).has_value());

  ASSERT_TRUE(run(record_earlier_day_performance(*db, kCutoff)).has_value());
  EXPECT_EQ(texts("SELECT key FROM app_setting WHERE key LIKE 'perf:%'").size(), 0U)
      << "the first roll moved every earlier position to the cutoff";
}

}  // namespace
}  // namespace zolt::engine
