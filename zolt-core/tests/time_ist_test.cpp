#include <gtest/gtest.h>

#include <zolt/core/ist.hpp>
#include <zolt/core/rfc3339.hpp>

namespace zolt {
namespace {

using namespace std::chrono;

TEST(Ist, DateTimeOfDayAndWeekdayAroundMidnight) {
  struct Case {
    const char* utc;
    const char* date;
    Milliseconds time_of_day;
    int minutes;
    weekday day;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"2025-01-30T18:29:59.999Z", "2025-01-30", 23h + 59min + 59s + 999ms, 1439, Thursday},
           {"2025-01-30T18:30:00Z", "2025-01-31", 0ms, 0, Friday},
           {"2025-01-30T18:30:00.001Z", "2025-01-31", 1ms, 0, Friday},
           {"2025-01-31T03:45:00Z", "2025-01-31", 9h + 15min, 555, Friday},
           {"2025-01-30T00:00:00Z", "2025-01-30", 5h + 30min, 330, Thursday},
           // Before the epoch: negative milliseconds still floor to the right day.
           {"1969-12-31T18:29:59.999Z", "1969-12-31", 23h + 59min + 59s + 999ms, 1439, Wednesday},
           {"1969-12-31T18:30:00Z", "1970-01-01", 0ms, 0, Thursday},
           {"2024-02-28T18:30:00Z", "2024-02-29", 0ms, 0, Thursday},
           {"2025-12-31T18:30:00Z", "2026-01-01", 0ms, 0, Thursday},
       }) {
    const UtcTime t = *parse_rfc3339(c.utc);
    EXPECT_EQ(format_date(ist_date(t)), c.date) << c.utc;
    EXPECT_EQ(ist_time_of_day(t), c.time_of_day) << c.utc;
    EXPECT_EQ(ist_minutes_of_day(t), c.minutes) << c.utc;
    EXPECT_EQ(ist_weekday(t), c.day) << c.utc;
    EXPECT_EQ(ist_instant(ist_date(t), ist_time_of_day(t)), t) << c.utc;
    EXPECT_EQ(ist_midnight(ist_date(t)), t - ist_time_of_day(t)) << c.utc;
  }
}

TEST(Ist, InstantsFromDateAndTimeOfDay) {
  EXPECT_EQ(format_rfc3339(ist_midnight(2025y / January / 31)), "2025-01-30T18:30:00Z");
  EXPECT_EQ(format_rfc3339(ist_midnight(1970y / January / 1)), "1969-12-31T18:30:00Z");
  EXPECT_EQ(format_rfc3339(ist_instant(2025y / March / 1, 15h + 30min)), "2025-03-01T10:00:00Z");
  EXPECT_EQ(format_rfc3339(ist_instant(2025y / March / 1, 24h + 1s)), "2025-03-01T18:30:01Z");
  // The time of day's precision is kept, so a nanosecond time of day gives a nanosecond instant.
  EXPECT_EQ(format_rfc3339(ist_instant(2025y / March / 1, 9h + 15min + 1ns)),
            "2025-03-01T03:45:00.000000001Z");
}

}  // namespace
}  // namespace zolt
