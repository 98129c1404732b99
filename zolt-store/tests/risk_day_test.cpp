#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <zolt/store/risk_days.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

constexpr TradingDate kDay{std::chrono::year{2026}, std::chrono::March, std::chrono::day{5}};

class RiskDayIntegration : public testing::StoreIntegrationBase {
 protected:
  std::int64_t trades(const std::string& scope, TradingMode mode = TradingMode::Paper) {
    return call(get_risk_day_trades(*store, kDay, scope, mode)).value();
  }
};

TEST_F(RiskDayIntegration, CountsTradesAndStopsPerKey) {
  EXPECT_EQ(trades("global"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM risk_day"), 0) << "reading makes no row";
  for (const std::int64_t expected : {1, 2, 3}) {
    EXPECT_EQ(call(count_day_trade(*store, kDay, "global", TradingMode::Paper)), expected);
  }
  EXPECT_EQ(call(count_day_trade(*store, kDay, "global", TradingMode::Live)), 1)
      << "the other mode starts again";
  EXPECT_EQ(call(count_day_stop(*store, kDay, "global", TradingMode::Paper)), 1);
  EXPECT_EQ(trades("global"), 3);
  EXPECT_EQ(call(get_risk_day_stops(*store, kDay, "global", TradingMode::Paper)), 1);
  EXPECT_EQ(call(get_risk_day_stops(*store, kDay, "s1", TradingMode::Paper)), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM risk_day WHERE trading_date = '2026-03-05' AND "
                  "killed_at IS NULL AND kill_by_user = 0"),
            2);
}

TEST_F(RiskDayIntegration, ConcurrentCountsEachGetTheirOwnNumber) {
  std::vector<testing::Spawned<StoreResult<std::int64_t>>> counts;
  for (int i = 0; i < 24; ++i) {
    counts.emplace_back(runtime.io, count_day_trade(*store, kDay, "s1", TradingMode::Paper));
  }
  testing::run_until(runtime.io, [&] {
    return std::ranges::all_of(counts, [](const auto& c) { return c.done(); });
  });
  std::vector<std::int64_t> seen;
  for (auto& c : counts) seen.push_back(c.value().value());
  std::ranges::sort(seen);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(seen[i], i + 1);
}

TEST_F(RiskDayIntegration, ReadsKillsOfTrippedScopesOnly) {
  ASSERT_TRUE(call(count_day_trade(*store, kDay, "counted", TradingMode::Paper)).has_value());
  ASSERT_TRUE(call(ensure_risk_day(*store, kDay, "global", TradingMode::Live)).has_value());
  exec(
      "UPDATE risk_day SET killed_at = 1741150000000, kill_reason = 'daily loss', trades = 4, "
      "kill_by_user = 1 WHERE scope = 'global'");
  ASSERT_TRUE(call(ensure_risk_day(*store, kDay, "global", TradingMode::Live)).has_value());
  EXPECT_EQ(trades("global", TradingMode::Live), 4) << "ensure leaves a tripped day as it was";
  exec(
      "INSERT INTO risk_day (trading_date, scope, mode, killed_at, kill_reason) VALUES "
      "('2026-03-05', 's7', 'paper', 9223372036854775807, 'max trades'), "
      "('2026-03-05', 'reset', 'paper', NULL, NULL), "
      "('2026-03-04', 'yesterday', 'paper', 1, 'old')");

  EXPECT_EQ(call(get_day_kill(*store, kDay, "counted", TradingMode::Paper)), std::nullopt);
  EXPECT_EQ(call(get_day_kill(*store, kDay, "global", TradingMode::Live)),
            (DayKill{UtcTime(Milliseconds(1741150000000)), "daily loss"}));
  EXPECT_EQ(call(get_day_kill(*store, kDay, "s7", TradingMode::Paper)),
            (DayKill{UtcTime{}, "max trades"}))
      << "an out-of-range time reads as the epoch";

  auto kills = call(load_day_kills(*store, kDay));
  ASSERT_TRUE(kills.has_value());
  std::ranges::sort(*kills, {}, &DayKillScope::scope);
  EXPECT_EQ(*kills, (std::vector<DayKillScope>{{"global", TradingMode::Live, true},
                                               {"s7", TradingMode::Paper, false}}));
}

}  // namespace
}  // namespace zolt::store
