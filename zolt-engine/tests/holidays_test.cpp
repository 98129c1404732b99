#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <zolt/core/secret.hpp>
#include <zolt/engine/holidays.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kSource =
    "NSE/CMTR/71775 & NSE/FAOP/71777 (2025-12-12), amended by NSE/CMTR/72260 & NSE/FAOP/72262 "
    "(2026-01-12)";

template <class T>
struct Outcome {
  bool done = false;
  std::exception_ptr failure;
  std::optional<T> value;
};

template <class T>
Task<void> capture(Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
  try {
    outcome->value.emplace(co_await std::move(task));
  } catch (...) {
    outcome->failure = std::current_exception();
  }
  outcome->done = true;
}

// A real encrypted store in a temporary folder, its coroutines run on this thread.
class HolidaysIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = run(store::open_store(folder / "zolt.db", Secret(std::string(64, 'a')), *clock));
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    db.emplace(std::move(*opened));
  }
  void TearDown() override {
    if (db) run_void(store::store_close(*db));
  }
  ~HolidaysIntegration() override {
    // The pool's worker threads may still hold work on io for a moment.
    clock.reset();
    io.restart();
    io.run_for(5s);
  }

  template <class T>
  T run(Task<T> task) {
    auto outcome = std::make_shared<Outcome<T>>();
    boost::asio::co_spawn(io, capture(std::move(task), outcome), boost::asio::detached);
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (!outcome->done && std::chrono::steady_clock::now() < give_up) {
      io.restart();
      if (io.run_one_for(10ms) == 0) std::this_thread::sleep_for(100us);
    }
    if (outcome->failure) std::rethrow_exception(outcome->failure);
    EXPECT_TRUE(outcome->value.has_value()) << "gave up waiting";
    return std::move(*outcome->value);
  }
  void run_void(Task<void> task) {
    run([](Task<void> inner) -> Task<bool> {
      co_await std::move(inner);
      co_return true;
    }(std::move(task)));
  }

  void exec(std::string sql) {
    auto statement = [sql](store::sql::Connection& connection) -> store::StoreResult<bool> {
      auto done = connection.execute_batch(sql);
      if (!done) return std::unexpected(store::StoreError(std::move(done.error())));
      return true;
    };
    auto ran = run(db->pool().run(std::move(statement)));
    ASSERT_TRUE(ran.has_value()) << sql << ": " << ran.error().text();
  }

  // Every stored holiday as "day|description|source", by day.
  std::vector<std::string> stored() {
    auto read =
        [](store::sql::Connection& connection) -> store::StoreResult<std::vector<std::string>> {
      auto rows = connection.fetch_all(
          "SELECT day || '|' || description || '|' || source FROM market_holiday ORDER BY day",
          [](const store::sql::Row& row) { return row.get<std::string>(0); });
      if (!rows) return std::unexpected(store::StoreError(std::move(rows.error())));
      return std::move(*rows);
    };
    auto rows = run(db->pool().run(std::move(read)));
    EXPECT_TRUE(rows.has_value());
    return rows ? *rows : std::vector<std::string>{};
  }

  static std::string built_in(const char* day, const char* description) {
    return std::string(day) + "|" + description + "|" + std::string(kSource);
  }

  testkit::TempDir folder;
  boost::asio::io_context io;
  std::optional<testkit::FakeClock> clock{std::in_place, UtcTime{}};
  std::optional<store::Store> db;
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
