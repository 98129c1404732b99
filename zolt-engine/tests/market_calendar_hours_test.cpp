#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <zolt/core/rfc3339.hpp>
#include <zolt/engine/market_calendar_hours.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using namespace testing;

TEST(MarketCalendarHours, SessionBoundsSpanFirstOpenToLastClose) {
  struct Case {
    Exchange exchange;
    IstDate first;
    IstDate last;
    const char* open;
    const char* close;
  };
  for (auto [exchange, first, last, open, close] : std::initializer_list<Case>{
           {Exchange::DELTA, kMonday, kMonday, "2026-01-04T18:30:00Z", "2026-01-05T18:29:59Z"},
           {Exchange::MCX, kMonday, kMonday, "2026-01-05T03:30:00Z", "2026-01-05T18:00:00Z"},
           {Exchange::CDS, kMonday, kTuesday, "2026-01-05T03:30:00Z", "2026-01-06T11:30:00Z"},
           {Exchange::BCD, kMonday, kMonday, "2026-01-05T03:30:00Z", "2026-01-05T11:30:00Z"},
           {Exchange::NSE, kMonday, kFriday, "2026-01-05T03:45:00Z", "2026-01-09T10:00:00Z"},
           {Exchange::BSE, kMonday, kMonday, "2026-01-05T03:45:00Z", "2026-01-05T10:00:00Z"},
           {Exchange::NFO, kMonday, kMonday, "2026-01-05T03:45:00Z", "2026-01-05T10:00:00Z"},
           {Exchange::BFO, kMonday, kMonday, "2026-01-05T03:45:00Z", "2026-01-05T10:00:00Z"}}) {
    const SessionBounds bounds = session_bounds(exchange, first, last);
    EXPECT_EQ(format_rfc3339(bounds.open), open) << exchange_code_text(exchange);
    EXPECT_EQ(format_rfc3339(bounds.close), close) << exchange_code_text(exchange);
  }
}

TEST(MarketCalendarHours, FoSessionEndByDateUnlessSet) {
  struct Case {
    std::optional<strategy::TimeOfDay> setting;
    IstDate date;
    strategy::TimeOfDay want;
  };
  const auto set = time_of_day(15, 35);
  for (const auto& [setting, date, want] :
       std::initializer_list<Case>{{std::nullopt, 2026y / 8 / 2, time_of_day(15, 30)},
                                   {std::nullopt, 2026y / 8 / 3, time_of_day(15, 40)},
                                   {std::nullopt, 2026y / 12 / 6, time_of_day(15, 40)},
                                   {std::nullopt, 2026y / 12 / 7, time_of_day(15, 45)},
                                   {set, kMonday, set},
                                   {set, 2027y / 1 / 5, set}}) {
    EXPECT_EQ(fo_session_end(setting, date), want) << format_date(date);
  }
}

TEST(MarketCalendarHours, IstWallClockAsInstants) {
  const auto just_after_midnight = *strategy::TimeOfDay::from_hms(0, 0, 0, 1);
  EXPECT_EQ(format_rfc3339(ist_datetime(kMonday, just_after_midnight)),
            "2026-01-04T18:30:00.000000001Z");
  // 2026-01-05T03:45:00Z; the fraction is dropped.
  EXPECT_EQ(ist_epoch_seconds(kMonday, *strategy::TimeOfDay::from_hms(9, 15, 0, 999'999'999)),
            1767584700);

  struct Case {
    const char* now;
    const char* want;
  };
  for (auto [now, want] :
       std::initializer_list<Case>{{"2026-01-05T18:29:59.999Z", "2026-01-04T18:30:00Z"},
                                   {"2026-01-05T18:30:00Z", "2026-01-05T18:30:00Z"},
                                   {"2026-01-05T00:00:00Z", "2026-01-04T18:30:00Z"}}) {
    const testkit::FakeClock clock(*parse_rfc3339(now));
    EXPECT_EQ(format_rfc3339(ist_today_start(clock)), want) << now;
  }
}

}  // namespace
}  // namespace zolt::engine
