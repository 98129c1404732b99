#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <zolt/engine/holidays.hpp>

#include "day_roll_test_support.hpp"

namespace zolt::engine {
namespace {

constexpr std::string_view kSource =
    "NSE/CMTR/71775 & NSE/FAOP/71777 (2025-12-12), amended by NSE/CMTR/72260 & NSE/FAOP/72262 "
    "(2026-01-12)";

// A real encrypted store in a temporary folder, its coroutines run on this thread.
class HolidaysIntegration : public testing::StoreTest {
 protected:
  // Every stored holiday as "day|description|source", by day.
  std::vector<std::string> stored() {
    return texts(
        "SELECT day || '|' || description || '|' || source FROM market_holiday ORDER BY day");
  }

  static std::string built_in(const char* day, const char* description) {
    return std::string(day) + "|" + description + "|" + std::string(kSource);
  }

  std::shared_ptr<MarketCalendar> calendar = std::make_shared<MarketCalendar>();
};

TEST(BuiltInHolidays, SixteenWeekdaysOfOneSource) {
  EXPECT_EQ(kBuiltInHolidaySource, kSource);
  EXPECT_EQ(kBuiltInHolidaySource.size(), 101U);
  std::set<IstDate> days;
  for (const auto& holiday : kBuiltInHolidays) {
    EXPECT_FALSE(is_weekend(holiday.day)) << format_date(holiday.day);
    days.insert(holiday.day);
  }
  EXPECT_EQ(days.size(), kBuiltInHolidays.size());
}

TEST_F(HolidaysIntegration, FirstStartStoresTheBuiltInDaysAndTheCalendarTakesThem) {
  auto added = run(seed_market_holidays(*db));
  ASSERT_TRUE(added.has_value()) << added.error().text();
  EXPECT_EQ(*added, 16);
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 16U);
  EXPECT_EQ(rows.front(), built_in("2026-01-15", "Municipal Corporation elections in Maharashtra"));
  EXPECT_EQ(rows[2], built_in("2026-03-03", "Holi"));
  EXPECT_EQ(rows.back(), built_in("2026-12-25", "Christmas"));

  ASSERT_TRUE(run(engine_reload_holidays(*db, calendar)).has_value());
  std::set<IstDate> want;
  for (const auto& holiday : kBuiltInHolidays) want.insert(holiday.day);
  EXPECT_EQ(calendar->holidays(), want);
  EXPECT_FALSE(calendar->is_trading_day(std::chrono::year{2026} / 3 / 3));
}

TEST_F(HolidaysIntegration, LaterStartsKeepTheUsersDaysAndTextsAndRestoreDeletedOnes) {
  ASSERT_TRUE(run(seed_market_holidays(*db)).has_value());
  exec(
      "INSERT INTO market_holiday (day, description, source) "
      "VALUES ('2026-02-19', 'Shivaji Jayanti', 'mine')");
  exec(
      "UPDATE market_holiday SET description = 'Gantantra Diwas', source = 'mine' "
      "WHERE day = '2026-01-26'");
  exec("DELETE FROM market_holiday WHERE day = '2026-03-03'");

  auto added = run(seed_market_holidays(*db));
  ASSERT_TRUE(added.has_value()) << added.error().text();
  EXPECT_EQ(*added, 1);
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 17U);
  EXPECT_EQ(rows[1], "2026-01-26|Gantantra Diwas|mine");
  EXPECT_EQ(rows[2], "2026-02-19|Shivaji Jayanti|mine");
  EXPECT_EQ(rows[3], built_in("2026-03-03", "Holi"));

  ASSERT_TRUE(run(engine_reload_holidays(*db, calendar)).has_value());
  EXPECT_EQ(calendar->holidays().size(), 17U);
  EXPECT_TRUE(calendar->is_holiday(std::chrono::year{2026} / 2 / 19));
  EXPECT_TRUE(calendar->is_holiday(std::chrono::year{2026} / 3 / 3));
}

TEST_F(HolidaysIntegration, SeedStopsAtTheFirstFailingRowKeepingThoseBefore) {
  exec(
      "CREATE TRIGGER refuse_ram_navami BEFORE INSERT ON market_holiday "
      "WHEN NEW.day = '2026-03-26' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto added = run(seed_market_holidays(*db));
  ASSERT_FALSE(added.has_value());
  EXPECT_NE(added.error().text().find("refused"), std::string::npos) << added.error().text();
  EXPECT_EQ(stored(), (std::vector<std::string>{
                          built_in("2026-01-15", "Municipal Corporation elections in Maharashtra"),
                          built_in("2026-01-26", "Republic Day"), built_in("2026-03-03", "Holi")}));
}

TEST_F(HolidaysIntegration, AFailedReloadKeepsTheCalendarsSet) {
  const std::set<IstDate> current{std::chrono::year{2026} / 1 / 26};
  calendar->replace_holidays(current);
  exec("INSERT INTO market_holiday (day, description, source) VALUES ('someday', 'x', 'mine')");
  auto reloaded = run(engine_reload_holidays(*db, calendar));
  ASSERT_FALSE(reloaded.has_value());
  EXPECT_EQ(reloaded.error().text(), "stored data is invalid: bad value \"someday\": not a date");
  EXPECT_EQ(calendar->holidays(), current);
}

}  // namespace
}  // namespace zolt::engine
