#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <zolt/core/rfc3339.hpp>
#include <zolt/engine/market_calendar.hpp>

#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using namespace testing;

constexpr IstDate kHolidayMonday = 2026y / 1 / 12;

TEST(MarketCalendar, TradingDaysSkipWeekendsAndHolidaysUnlessEveryDayTrades) {
  MarketCalendar calendar;
  calendar.replace_holidays({kSaturday, kHolidayMonday});
  struct Case {
    IstDate day;
    bool trading;
  };
  for (auto [day, trading] : std::initializer_list<Case>{{kMonday, true},
                                                         {kFriday, true},
                                                         {kSaturday, false},
                                                         {2026y / 1 / 11, false},
                                                         {kHolidayMonday, false},
                                                         {2026y / 1 / 13, true}}) {
    EXPECT_EQ(calendar.is_trading_day(day), trading) << format_date(day);
    calendar.set_trading_every_day(true);
    EXPECT_TRUE(calendar.is_trading_day(day)) << format_date(day);
    calendar.set_trading_every_day(false);
  }
}

TEST(MarketCalendar, AnEmptyHolidaySetTradesEveryWeekday) {
  const MarketCalendar calendar;
  EXPECT_TRUE(calendar.holidays().empty());
  EXPECT_TRUE(calendar.is_trading_day(2026y / 1 / 26));  // a Monday, Republic Day
  EXPECT_FALSE(calendar.is_trading_day(2026y / 1 / 25));
}

TEST(MarketCalendar, TradingDayOnOrAfterLooksAtSixtyDates) {
  struct Case {
    const char* what;
    std::set<IstDate> holidays;
    IstDate from;
    std::optional<IstDate> want;
  };
  for (const auto& [what, holidays, from, want] : std::initializer_list<Case>{
           {"a trading day itself", {}, kFriday, kFriday},
           {"over the weekend", {}, kSaturday, 2026y / 1 / 12},
           {"over the weekend and a holiday", {kHolidayMonday}, kSaturday, 2026y / 1 / 13},
           // The 60th date from Monday 2026-01-05 is Thursday 2026-03-05, the 61st a Friday.
           {"the 60th date", weekdays_between(kMonday, 2026y / 3 / 4), kMonday, 2026y / 3 / 5},
           {"nothing within 60 dates", weekdays_between(kMonday, 2026y / 3 / 5), kMonday,
            std::nullopt}}) {
    MarketCalendar calendar;
    calendar.replace_holidays(holidays);
    EXPECT_EQ(calendar.trading_day_on_or_after(from), want) << what;
  }
}

TEST(MarketCalendar, PhaseBoundsBelongToTheLaterPhase) {
  MarketCalendar calendar;
  calendar.replace_holidays({kSaturday, kHolidayMonday});
  struct Case {
    UtcTime at;
    MarketPhase want;
  };
  for (auto [at, want] : std::initializer_list<Case>{
           {ist(kMonday, 0, 0), MarketPhase::BeforeOpen},
           {ist(kMonday, 8, 59, 59, 999), MarketPhase::BeforeOpen},
           {ist(kMonday, 9, 0), MarketPhase::PreOpen},
           {ist(kMonday, 9, 14, 59, 999), MarketPhase::PreOpen},
           {ist(kMonday, 9, 15), MarketPhase::Open},
           {ist(kMonday, 15, 29, 59, 999), MarketPhase::Open},
           {ist(kMonday, 15, 30), MarketPhase::AfterClose},
           {ist(kMonday, 23, 59, 59, 999), MarketPhase::AfterClose},
           // The IST date changes at 18:30 UTC.
           {*parse_rfc3339("2026-01-05T18:29:59.999Z"), MarketPhase::AfterClose},
           {*parse_rfc3339("2026-01-05T18:30:00Z"), MarketPhase::BeforeOpen},
           {*parse_rfc3339("2026-01-05T03:45:00Z"), MarketPhase::Open},
           {*parse_rfc3339("2026-01-09T18:30:00Z"), MarketPhase::Weekend},
           // A holiday on a Saturday is a weekend.
           {ist(kSaturday, 10, 0), MarketPhase::Weekend},
           {ist(2026y / 1 / 11, 10, 0), MarketPhase::Weekend},
           {ist(kHolidayMonday, 10, 0), MarketPhase::Holiday},
       }) {
    EXPECT_EQ(calendar.market_phase_at(at), want) << format_rfc3339(at);
  }
}

TEST(MarketCalendar, ReplacingHolidaysSwapsTheWholeSet) {
  MarketCalendar calendar;
  calendar.replace_holidays({kMonday, kHolidayMonday});
  calendar.replace_holidays({kFriday});
  EXPECT_EQ(calendar.holidays(), std::set<IstDate>{kFriday});
  EXPECT_TRUE(calendar.is_trading_day(kMonday));
  EXPECT_FALSE(calendar.is_trading_day(kFriday));
}

}  // namespace
}  // namespace zolt::engine
