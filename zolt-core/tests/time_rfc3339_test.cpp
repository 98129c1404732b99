#include <gtest/gtest.h>

#include <optional>
#include <zolt/core/rfc3339.hpp>

namespace zolt {
namespace {

using namespace std::chrono;

constexpr sys_days kDay = 2026y / May / 4;
constexpr auto kMorning = kDay + 3h + 45min + 12s;

TEST(Rfc3339Writer, FractionOnlyWhenNotZeroInTheFewestGroupsOfThree) {
  struct Case {
    PreciseTime t;
    const char* z;
    const char* plus_zero;
  };
  for (const auto& c : std::initializer_list<Case>{
           {kMorning, "2026-05-04T03:45:12Z", "2026-05-04T03:45:12+00:00"},
           {kMorning + 250ms, "2026-05-04T03:45:12.250Z", "2026-05-04T03:45:12.250+00:00"},
           {kMorning + 100ms, "2026-05-04T03:45:12.100Z", "2026-05-04T03:45:12.100+00:00"},
           {kMorning + 250001us, "2026-05-04T03:45:12.250001Z", "2026-05-04T03:45:12.250001+00:00"},
           {kMorning + 10us, "2026-05-04T03:45:12.000010Z", "2026-05-04T03:45:12.000010+00:00"},
           {kMorning + 1ns, "2026-05-04T03:45:12.000000001Z",
            "2026-05-04T03:45:12.000000001+00:00"},
           {kMorning + 123456789ns, "2026-05-04T03:45:12.123456789Z",
            "2026-05-04T03:45:12.123456789+00:00"},
           {PreciseTime{} - 1ms, "1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999+00:00"},
           {PreciseTime{} - 1ns, "1969-12-31T23:59:59.999999999Z",
            "1969-12-31T23:59:59.999999999+00:00"},
       }) {
    EXPECT_EQ(format_rfc3339(c.t), c.z);
    EXPECT_EQ(format_rfc3339(c.t, UtcSuffix::PlusZero), c.plus_zero);
  }
}

TEST(Rfc3339Writer, AnyPrecisionAndTheCalendarRange) {
  EXPECT_EQ(format_rfc3339(UtcTime{kMorning + 7ms}), "2026-05-04T03:45:12.007Z");
  EXPECT_EQ(format_rfc3339(sys_seconds{kMorning}), "2026-05-04T03:45:12Z");
  EXPECT_EQ(format_rfc3339(kDay), "2026-05-04T00:00:00Z");
  EXPECT_EQ(format_rfc3339(sys_days{year{9999} / 12 / 31} + 86'399'999ms),
            "9999-12-31T23:59:59.999Z");
  EXPECT_EQ(format_rfc3339(sys_days{year{0} / 1 / 1}), "0000-01-01T00:00:00Z");
  EXPECT_EQ(format_rfc3339(sys_days{year{10000} / 1 / 1}), "1970-01-01T00:00:00Z");
  EXPECT_EQ(format_rfc3339(sys_days{year{0} / 1 / 1} - 1ms), "1970-01-01T00:00:00Z");
  EXPECT_EQ(format_rfc3339(UtcTime::max()), "1970-01-01T00:00:00Z");
}

TEST(Rfc3339Reader, ReadsEveryOffsetAndSeparatorIntoUtc) {
  struct Case {
    const char* text;
    std::optional<UtcTime> utc;
    std::optional<PreciseTime> precise;
  };
  const UtcTime morning{kMorning};
  for (const auto& c : std::initializer_list<Case>{
           {"2026-05-04T03:45:12Z", morning, kMorning},
           {"2026-05-04t03:45:12z", morning, kMorning},
           {"2026-05-04 03:45:12Z", morning, kMorning},
           {"2026-05-04T03:45:12+00:00", morning, kMorning},
           {"2026-05-04T03:45:12-00:00", morning, kMorning},
           {"2026-05-04T09:15:12+05:30", morning, kMorning},
           {"2026-05-03T22:15:12-05:30", morning, kMorning},
           {"2026-05-03T22:15:12\u221205:30", morning, kMorning},
           {"2026-05-05T03:44:12+23:59", morning, kMorning},
           {"2026-05-04T03:45:12.25Z", morning + 250ms, kMorning + 250ms},
           {"2026-05-04T03:45:12.2509Z", morning + 250ms, kMorning + 250900us},
           {"2026-05-04T03:45:12.0009999Z", morning, kMorning + 999900ns},
           {"2026-05-04T03:45:12.1234567891Z", morning + 123ms, kMorning + 123456789ns},
           // A leap second reads as the start of the next minute.
           {"2016-12-31T23:59:60Z", sys_days{2017y / 1 / 1}, sys_days{2017y / 1 / 1}},
           {"2016-12-31T23:59:60.5Z", sys_days{2017y / 1 / 1} + 500ms,
            sys_days{2017y / 1 / 1} + 500ms},
           {"1969-12-31T23:59:59.999Z", UtcTime{} - 1ms, PreciseTime{} - 1ms},
           {"1970-01-01T05:29:59.999+05:30", UtcTime{} - 1ms, PreciseTime{} - 1ms},
           // Inside the calendar range but beyond what nanoseconds can count.
           {"0000-01-01T00:00:00Z", sys_days{year{0} / 1 / 1}, std::nullopt},
           {"9999-12-31T23:59:59.999Z", sys_days{year{9999} / 12 / 31} + 86'399'999ms,
            std::nullopt},
           {"0000-01-01T00:00:00+00:01", std::nullopt, std::nullopt},
       }) {
    EXPECT_EQ(parse_rfc3339(c.text), c.utc) << c.text;
    EXPECT_EQ(parse_rfc3339_precise(c.text), c.precise) << c.text;
  }
}

TEST(Rfc3339Reader, RefusesAnythingElse) {
  for (const char* bad : {
           "",
           "2026-05-04",
           "2026-05-04T03:45:12",
           "2026-05-04T03:45Z",
           "2026-05-04T3:45:12Z",
           "2026-05-04T24:00:00Z",
           "2026-05-04T03:60:00Z",
           "2026-05-04T03:45:61Z",
           "2026-02-29T03:45:12Z",
           "2026-05-04X03:45:12Z",
           "2026-05-04T03:45:12.Z",
           "2026-05-04T03:45:12,5Z",
           "2026-05-04T03:45:12Z ",
           " 2026-05-04T03:45:12Z",
           "2026-05-04T03:45:12ZZ",
           "2026-05-04T03:45:12+0530",
           "2026-05-04T03:45:12+05:3",
           "2026-05-04T03:45:12+05:30:00",
           "2026-05-04T03:45:12+24:00",
           "2026-05-04T03:45:12+05:60",
           "2026-05-04T03:45:12 +05:30",
           "2026-05-04T03:45:12\u2212",
           "+2026-05-04T03:45:12Z",
           "1710000000",
       }) {
    EXPECT_EQ(parse_rfc3339(bad), std::nullopt) << '"' << bad << '"';
    EXPECT_EQ(parse_rfc3339_precise(bad), std::nullopt) << '"' << bad << '"';
  }
}

TEST(Rfc3339, WrittenTextReadsBackToTheSameInstant) {
  for (const PreciseTime t : std::initializer_list<PreciseTime>{
           kMorning, kMorning + 250ms, kMorning + 250001us, kMorning + 1ns, PreciseTime{} - 1ns}) {
    EXPECT_EQ(parse_rfc3339_precise(format_rfc3339(t)), t);
    EXPECT_EQ(parse_rfc3339_precise(format_rfc3339(t, UtcSuffix::PlusZero)), t);
  }
}

}  // namespace
}  // namespace zolt
