#pragma once
// The exchange trading holidays the program knows without being told, and how the stored
// `market_holiday` days, built-in and the user's, become the calendar's holiday set.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <zolt/core/task.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>

namespace zolt::engine {

inline constexpr std::string_view kBuiltInHolidaySource =
    "NSE/CMTR/71775 & NSE/FAOP/71777 (2025-12-12), amended by NSE/CMTR/72260 & NSE/FAOP/72262 "
    "(2026-01-12)";

struct BuiltInHoliday {
  IstDate day;
  std::string_view description;
};

namespace detail {
constexpr IstDate day_of_2026(unsigned month, unsigned day) {
  return std::chrono::year{2026} / month / day;
}
}  // namespace detail

// In the order they are stored; all on weekdays.
inline constexpr std::array<BuiltInHoliday, 16> kBuiltInHolidays{{
    {detail::day_of_2026(1, 15), "Municipal Corporation elections in Maharashtra"},
    {detail::day_of_2026(1, 26), "Republic Day"},
    {detail::day_of_2026(3, 3), "Holi"},
    {detail::day_of_2026(3, 26), "Shri Ram Navami"},
    {detail::day_of_2026(3, 31), "Shri Mahavir Jayanti"},
    {detail::day_of_2026(4, 3), "Good Friday"},
    {detail::day_of_2026(4, 14), "Dr. Baba Saheb Ambedkar Jayanti"},
    {detail::day_of_2026(5, 1), "Maharashtra Day"},
    {detail::day_of_2026(5, 28), "Bakri Id"},
    {detail::day_of_2026(6, 26), "Muharram"},
    {detail::day_of_2026(9, 14), "Ganesh Chaturthi"},
    {detail::day_of_2026(10, 2), "Mahatma Gandhi Jayanti"},
    {detail::day_of_2026(10, 20), "Dussehra"},
    {detail::day_of_2026(11, 10), "Diwali Balipratipada"},
    {detail::day_of_2026(11, 24), "Prakash Gurpurb Sri Guru Nanak Dev"},
    {detail::day_of_2026(12, 25), "Christmas"},
}};

// Offers every built-in holiday to the store, one statement each in list order, outside any
// transaction: a day already stored keeps its description and source, a deleted one comes
// back. Gives the number of rows added. Stops at the first failing row; the rows before it stay.
Task<store::StoreResult<std::int64_t>> seed_market_holidays(store::Store store);

// Reads the stored holiday days and swaps them into the calendar in one step. On failure (the
// store, or a stored day that is not a date) the calendar keeps its current set.
Task<store::StoreResult<void>> engine_reload_holidays(store::Store store,
                                                      std::shared_ptr<MarketCalendar> calendar);

}  // namespace zolt::engine
