#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/time.hpp>

namespace zolt {
namespace {

using namespace std::chrono;

TEST(TimeFromUtcMs, FloorsTowardsNegativeInfinityAndReadsOutOfRangeAsEpoch) {
  constexpr std::int64_t kFirst = -62'167'219'200'000;  // 0000-01-01T00:00:00Z
  constexpr std::int64_t kLast = 253'402'300'799'999;   // 9999-12-31T23:59:59.999Z
  struct Case {
    std::int64_t ms;
    const char* want;
  };
  for (auto [ms, want] : std::initializer_list<Case>{
           {0, "1970-01-01T00:00:00Z"},
           {1, "1970-01-01T00:00:00.001Z"},
           {-1, "1969-12-31T23:59:59.999Z"},
           {-1000, "1969-12-31T23:59:59Z"},
           {-86'400'001, "1969-12-30T23:59:59.999Z"},
           {1'738'261'800'000, "2025-01-30T18:30:00Z"},
           {kFirst, "0000-01-01T00:00:00Z"},
           {kLast, "9999-12-31T23:59:59.999Z"},
           {kFirst - 1, "1970-01-01T00:00:00Z"},
           {kLast + 1, "1970-01-01T00:00:00Z"},
           {std::numeric_limits<std::int64_t>::max(), "1970-01-01T00:00:00Z"},
           {std::numeric_limits<std::int64_t>::min(), "1970-01-01T00:00:00Z"},
       }) {
    const UtcTime t = time_from_utc_ms(ms);
    EXPECT_EQ(format_rfc3339(t), want) << ms;
    if (t != UtcTime{}) {
      EXPECT_EQ(utc_ms(t), ms);
    }
  }
}

TEST(DateText, FormatsAndParsesOnlyRealDays) {
  EXPECT_EQ(format_date(2025y / January / 30), "2025-01-30");
  EXPECT_EQ(format_date(year{7} / December / 1), "0007-12-01");
  EXPECT_EQ(parse_date("2024-02-29"), 2024y / February / 29);
  EXPECT_EQ(parse_date("0000-01-01"), year{0} / January / 1);
  for (const char* bad :
       {"", "2025-02-29", "2025-13-01", "2025-00-10", "2025-01-00", "2025-1-30", "2025/01/30",
        " 2025-01-30", "2025-01-30 ", "+025-01-30", "2025-01-3x", "20250130"}) {
    EXPECT_EQ(parse_date(bad), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace zolt
