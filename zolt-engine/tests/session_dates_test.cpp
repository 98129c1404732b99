#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <zolt/core/rfc3339.hpp>
#include <zolt/engine/session_dates.hpp>

#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using namespace testing;

constexpr IstDate kFridayBefore = 2026y / 1 / 2;

TEST(SessionDates, LastClosedSessionDate) {
  struct Case {
    const char* what;
    Exchange exchange;
    std::set<IstDate> holidays;
    UtcTime now;
    IstDate want;
  };
  for (const auto& [what, exchange, holidays, now, want] : std::initializer_list<Case>{
           {"NSE during monday's session", Exchange::NSE, {}, ist(kMonday, 10, 0), kFridayBefore},
           {"NSE over a friday holiday",
            Exchange::NSE,
            {kFridayBefore},
            ist(kMonday, 10, 0),
            2026y / 1 / 1},
           {"NSE just before the close",
            Exchange::NSE,
            {},
            ist(kMonday, 15, 29, 59, 999),
            kFridayBefore},
           {"NSE at the close", Exchange::NSE, {}, ist(kMonday, 15, 30), kMonday},
           {"NSE after midnight IST", Exchange::NSE, {}, ist(kTuesday, 0, 30), kMonday},
           {"NSE at midnight UTC",
            Exchange::NSE,
            {},
            *parse_rfc3339("2026-01-06T00:00:00Z"),
            kMonday},
           {"MCX before its close", Exchange::MCX, {}, ist(kMonday, 23, 29), kFridayBefore},
           {"MCX at its close", Exchange::MCX, {}, ist(kMonday, 23, 30), kMonday},
           {"CDS at its close", Exchange::CDS, {}, ist(kMonday, 17, 0), kMonday},
           {"DELTA trades sundays", Exchange::DELTA, {}, ist(kMonday, 10, 0), 2026y / 1 / 4},
           {"DELTA ignores holidays",
            Exchange::DELTA,
            {2026y / 1 / 4},
            ist(kMonday, 10, 0),
            2026y / 1 / 4},
           {"DELTA at 23:59:59", Exchange::DELTA, {}, ist(kMonday, 23, 59, 59), kMonday},
           {"a trading day found on the 14th step back", Exchange::NSE,
            weekdays_between(2026y / 1 / 13, 2026y / 1 / 23), ist(2026y / 1 / 26, 10, 0),
            2026y / 1 / 12},
           {"after 15 steps back the date is taken untested", Exchange::NSE,
            weekdays_between(2026y / 1 / 12, 2026y / 1 / 23), ist(2026y / 1 / 26, 10, 0),
            2026y / 1 / 10}}) {
    MarketCalendar calendar;
    calendar.replace_holidays(holidays);
    EXPECT_EQ(last_closed_session_date(calendar, exchange, now), want) << what;
  }
}

TEST(SessionDates, RequestWindowsFollowOneAnotherBySecond) {
  using Windows = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* start;
    const char* end;
    Milliseconds longest;
    Windows want;
  };
  for (const auto& [start, end, longest, want] : std::initializer_list<Case>{
           {"2026-01-05T09:15:00Z",
            "2026-01-05T09:45:00Z",
            10min,
            {{"2026-01-05T09:15:00Z", "2026-01-05T09:25:00Z"},
             {"2026-01-05T09:25:01Z", "2026-01-05T09:35:01Z"},
             {"2026-01-05T09:35:02Z", "2026-01-05T09:45:00Z"}}},
           {"2026-01-05T09:15:00Z",
            "2026-01-05T09:16:30Z",
            30s,
            {{"2026-01-05T09:15:00Z", "2026-01-05T09:16:00Z"},
             {"2026-01-05T09:16:01Z", "2026-01-05T09:16:30Z"}}},
           {"2026-01-05T09:15:00Z",
            "2026-01-05T09:25:00Z",
            10min,
            {{"2026-01-05T09:15:00Z", "2026-01-05T09:25:00Z"}}},
           {"2026-01-05T09:15:00Z",
            "2026-01-05T09:15:00Z",
            10min,
            {{"2026-01-05T09:15:00Z", "2026-01-05T09:15:00Z"}}},
           {"2026-01-05T09:15:00Z", "2026-01-05T09:14:59.999Z", 10min, {}}}) {
    Windows got;
    for (const auto& [from, to] :
         split_request_windows(*parse_rfc3339(start), *parse_rfc3339(end), longest)) {
      got.emplace_back(format_rfc3339(from), format_rfc3339(to));
    }
    EXPECT_EQ(got, want) << start << " " << end;
  }
}

}  // namespace
}  // namespace zolt::engine
