#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <zolt/core/json_writer.hpp>
#include <zolt/engine/market_status.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using namespace testing;

TEST(MarketStatus, ClosesAtWhileOpenAndNextOpenOtherwise) {
  struct Case {
    const char* what;
    std::set<IstDate> holidays;
    UtcTime now;
    MarketStatus want;
  };
  const std::set<IstDate> monday_12_off{2026y / 1 / 12};
  for (const auto& [what, holidays, now, want] : std::initializer_list<Case>{
           {"open",
            {},
            ist(kMonday, 10, 0),
            {MarketPhase::Open, "2026-01-05 10:00:00", ist_ms(kMonday, 15, 30), std::nullopt}},
           {"at the close",
            {},
            ist(kMonday, 15, 30),
            {MarketPhase::AfterClose, "2026-01-05 15:30:00", std::nullopt,
             ist_ms(kTuesday, 9, 15)}},
           {"friday evening before a holiday monday",
            monday_12_off,
            ist(kFriday, 16, 0),
            {MarketPhase::AfterClose, "2026-01-09 16:00:00", std::nullopt,
             ist_ms(2026y / 1 / 13, 9, 15)}},
           {"before the pre-open",
            {},
            ist(kMonday, 8, 59, 59),
            {MarketPhase::BeforeOpen, "2026-01-05 08:59:59", std::nullopt, ist_ms(kMonday, 9, 15)}},
           {"pre-open, seconds cut",
            {},
            ist(kMonday, 9, 0, 0, 999),
            {MarketPhase::PreOpen, "2026-01-05 09:00:00", std::nullopt, ist_ms(kMonday, 9, 15)}},
           {"on a holiday",
            monday_12_off,
            ist(2026y / 1 / 12, 11, 0),
            {MarketPhase::Holiday, "2026-01-12 11:00:00", std::nullopt,
             ist_ms(2026y / 1 / 13, 9, 15)}},
           {"saturday just after midnight IST",
            {},
            ist(2026y / 1 / 10, 0, 0),
            {MarketPhase::Weekend, "2026-01-10 00:00:00", std::nullopt,
             ist_ms(2026y / 1 / 12, 9, 15)}},
           {"59 days off from tomorrow",
            weekdays_between(kTuesday, 2026y / 3 / 5),
            ist(kMonday, 16, 0),
            {MarketPhase::AfterClose, "2026-01-05 16:00:00", std::nullopt,
             ist_ms(2026y / 3 / 6, 9, 15)}},
           {"60 days off from tomorrow",
            weekdays_between(kTuesday, 2026y / 3 / 6),
            ist(kMonday, 16, 0),
            {MarketPhase::AfterClose, "2026-01-05 16:00:00", std::nullopt, std::nullopt}},
           {"60 days off from today",
            weekdays_between(kMonday, 2026y / 3 / 5),
            ist(kMonday, 8, 0),
            {MarketPhase::Holiday, "2026-01-05 08:00:00", std::nullopt, std::nullopt}},
       }) {
    MarketCalendar calendar;
    calendar.replace_holidays(holidays);
    EXPECT_EQ(market_status(calendar, now), want) << what;
  }
}

TEST(MarketStatus, CommandAnswersTheClocksInstantInKeyOrder) {
  const MarketCalendar calendar;
  struct Case {
    UtcTime now;
    const char* want;
  };
  for (auto [now, want] : std::initializer_list<Case>{
           {ist(kMonday, 10, 0),
            R"({"phase":"open","istNow":"2026-01-05 10:00:00","closesAtMs":1767607200000,)"
            R"("nextOpenMs":null})"},
           {ist(kMonday, 15, 30),
            R"({"phase":"after_close","istNow":"2026-01-05 15:30:00","closesAtMs":null,)"
            R"("nextOpenMs":1767671100000})"}}) {
    const testkit::FakeClock clock(now);
    EXPECT_EQ(json::write(market_status_command(calendar, clock)), want);
  }
}

}  // namespace
}  // namespace zolt::engine
