#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <zolt/core/json_text.hpp>
#include <zolt/core/time.hpp>
#include <zolt/engine/holidays.hpp>
#include <zolt/store/sql/connection.hpp>

namespace zolt::engine {
namespace {

constexpr std::string_view kInsertHoliday =
    "INSERT OR IGNORE INTO market_holiday (day, description, source) VALUES (?, ?, ?)";
constexpr std::string_view kHolidayDays = "SELECT day FROM market_holiday";

}  // namespace

Task<store::StoreResult<std::int64_t>> seed_market_holidays(store::Store store) {
  auto seed = [](store::sql::Connection& connection) -> store::StoreResult<std::int64_t> {
    std::int64_t added = 0;
    for (const BuiltInHoliday& holiday : kBuiltInHolidays) {
      auto inserted = connection.execute(kInsertHoliday, format_date(holiday.day),
                                         holiday.description, kBuiltInHolidaySource);
      if (!inserted) return std::unexpected(store::StoreError(std::move(inserted.error())));
      added += *inserted;
    }
    return added;
  };
  auto job = store.pool().run(std::move(seed));
  co_return co_await std::move(job);
}

Task<store::StoreResult<void>> engine_reload_holidays(store::Store store,
                                                      std::shared_ptr<MarketCalendar> calendar) {
  auto read = [](store::sql::Connection& connection) -> store::StoreResult<std::set<IstDate>> {
    auto texts = connection.fetch_all(
        kHolidayDays, [](const store::sql::Row& row) { return row.get<std::string>(0); });
    if (!texts) return std::unexpected(store::StoreError(std::move(texts.error())));
    std::set<IstDate> days;
    for (const std::string& text : *texts) {
      const std::optional<IstDate> day = parse_date(text);
      if (!day) {
        return std::unexpected(
            store::StoreError::corrupt("bad value " + json::quote(text) + ": not a date"));
      }
      days.insert(*day);
    }
    return days;
  };
  auto job = store.pool().run(std::move(read));
  auto days = co_await std::move(job);
  if (!days) co_return std::unexpected(std::move(days.error()));
  calendar->replace_holidays(std::move(*days));
  co_return store::StoreResult<void>{};
}

}  // namespace zolt::engine
