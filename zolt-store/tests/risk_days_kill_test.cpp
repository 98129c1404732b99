#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <zolt/store/risk_days.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

constexpr TradingDate kDay{std::chrono::year{2026}, std::chrono::March, std::chrono::day{5}};
const UtcTime kFirst = UtcTime(Milliseconds(1772700000000));
const UtcTime kLater = kFirst + std::chrono::minutes{5};

class DayKillRecord : public testing::StoreIntegrationBase {
 protected:
  StoreResult<void> kill(std::string scope, std::string reason, bool by_user, UtcTime at,
                         TradingMode mode = TradingMode::Live) {
    return call(
        record_day_kill(*store, kDay, std::move(scope), mode, std::move(reason), by_user, at));
  }
  std::int64_t by_user(const std::string& scope) {
    return count("SELECT kill_by_user FROM risk_day WHERE scope = '" + scope + "'");
  }
};

TEST_F(DayKillRecord, TheFirstKillOfTheDayStaysAndTheUsersMarkIsKept) {
  ASSERT_TRUE(call(count_day_trade(*store, kDay, "s1", TradingMode::Live)).has_value());
  ASSERT_TRUE(kill("s1", "daily loss", false, kFirst).has_value());
  ASSERT_TRUE(kill("s1", "kill switch", true, kLater).has_value());
  ASSERT_TRUE(kill("s1", "daily loss again", false, kLater).has_value());

  EXPECT_EQ(call(get_day_kill(*store, kDay, "s1", TradingMode::Live)),
            (DayKill{kFirst, "daily loss"}));
  EXPECT_EQ(by_user("s1"), 1) << "a later kill by the limits does not take the mark away";
  EXPECT_EQ(call(get_risk_day_trades(*store, kDay, "s1", TradingMode::Live)), 1)
      << "the day's counts stay";

  ASSERT_TRUE(kill("global", "account loss", false, kFirst, TradingMode::Paper).has_value());
  EXPECT_EQ(by_user("global"), 0);
  EXPECT_EQ(call(get_day_kill(*store, kDay, "global", TradingMode::Live)), std::nullopt)
      << "the other mode is not tripped";
}

TEST_F(DayKillRecord, AFailedKillLeavesNoNewRow) {
  exec(
      "CREATE TRIGGER refuse_kill BEFORE UPDATE OF killed_at ON risk_day "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(kill("s1", "daily loss", false, kFirst).has_value());
  EXPECT_EQ(count("SELECT COUNT(*) FROM risk_day"), 0) << "the row it made is rolled back";
}

}  // namespace
}  // namespace zolt::store
