#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <zolt/core/rfc3339.hpp>
#include <zolt/engine/candle_buckets.hpp>

#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using broker::Candle;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::int64_t ist_seconds(IstDate date, int hour, int minute) {
  return testing::ist_ms(date, hour, minute) / 1000;
}

Candle candle(std::int64_t time, double open, double high, double low, double close, double volume,
              std::optional<double> oi = std::nullopt) {
  return Candle{time, open, high, low, close, volume, oi};
}

// The bucket times as RFC 3339 texts.
std::vector<std::string> times(const std::vector<Candle>& candles) {
  std::vector<std::string> texts;
  for (const Candle& c : candles) {
    texts.push_back(format_rfc3339(std::chrono::sys_seconds{std::chrono::seconds{c.time}}));
  }
  return texts;
}

TEST(CandleBuckets, BucketsAnchorAtTheSessionOpenInIst) {
  struct Case {
    const char* what;
    Exchange exchange;
    std::int64_t bucket_seconds;
    std::vector<std::int64_t> inputs;
    std::vector<std::string> want;
  };
  const auto at = [](IstDate date, int hour, int minute) {
    return ist_seconds(date, hour, minute);
  };
  for (const auto& [what, exchange, bucket, inputs, want] : std::initializer_list<Case>{
           {"NSE quarter hours from 09:15",
            Exchange::NSE,
            900,
            {at(kMonday, 9, 15), at(kMonday, 9, 20), at(kMonday, 9, 25), at(kMonday, 9, 30)},
            {"2026-01-05T03:45:00Z", "2026-01-05T04:00:00Z"}},
           {"NSE before the open falls into the bucket from 09:00",
            Exchange::NSE,
            900,
            {at(kMonday, 9, 10), at(kMonday, 9, 14), at(kMonday, 9, 15)},
            {"2026-01-05T03:30:00Z", "2026-01-05T03:45:00Z"}},
           {"MCX hours from 09:00",
            Exchange::MCX,
            3600,
            {at(kMonday, 9, 5), at(kMonday, 9, 59), at(kMonday, 10, 0), at(kMonday, 23, 10)},
            {"2026-01-05T03:30:00Z", "2026-01-05T04:30:00Z", "2026-01-05T17:30:00Z"}},
           {"DELTA hours from midnight IST, across midnight UTC",
            Exchange::DELTA,
            3600,
            {at(kMonday, 23, 30), at(kTuesday, 0, 10), at(kTuesday, 5, 20), at(kTuesday, 5, 40)},
            {"2026-01-05T17:30:00Z", "2026-01-05T18:30:00Z", "2026-01-05T23:30:00Z"}},
           {"a day per IST date, stamped at the open",
            Exchange::NSE,
            86400,
            {at(kMonday, 0, 5), at(kMonday, 15, 29), at(kTuesday, 9, 15)},
            {"2026-01-05T03:45:00Z", "2026-01-06T03:45:00Z"}},
           {"longer than a day is still a day",
            Exchange::CDS,
            172800,
            {at(kMonday, 9, 0), at(kTuesday, 9, 0)},
            {"2026-01-05T03:30:00Z", "2026-01-06T03:30:00Z"}},
           {"only neighbours merge",
            Exchange::NSE,
            900,
            {at(kMonday, 9, 20), at(kMonday, 9, 35), at(kMonday, 9, 25)},
            {"2026-01-05T03:45:00Z", "2026-01-05T04:00:00Z", "2026-01-05T03:45:00Z"}}}) {
    std::vector<Candle> candles;
    for (std::int64_t time : inputs) candles.push_back(candle(time, 1, 1, 1, 1, 1));
    EXPECT_EQ(times(resample_candles(candles, bucket, exchange)), want) << what;
  }
}

TEST(CandleBuckets, MergedCandleKeepsFirstOpenExtremesLastCloseAndSummedVolume) {
  const std::vector<Candle> candles{candle(ist_seconds(kMonday, 9, 15), 100, 105, 99, 104, 10, 5.0),
                                    candle(ist_seconds(kMonday, 9, 20), 104, 110, 103, 108, 20),
                                    candle(ist_seconds(kMonday, 9, 25), 108, 109, 95, 96, 5, 7.0),
                                    candle(ist_seconds(kMonday, 9, 30), 96, 97, 94, 95, 1)};
  EXPECT_EQ(resample_candles(candles, 900, Exchange::NSE),
            (std::vector<Candle>{candle(ist_seconds(kMonday, 9, 15), 100, 110, 95, 96, 35, 7.0),
                                 candle(ist_seconds(kMonday, 9, 30), 96, 97, 94, 95, 1)}));

  // The open interest of the last candle that had one; a NaN extreme loses to a number.
  const std::vector<Candle> gaps{candle(ist_seconds(kMonday, 9, 15), 100, kNaN, 99, 100, 1, 5.0),
                                 candle(ist_seconds(kMonday, 9, 20), 100, 101, kNaN, 100, 1)};
  EXPECT_EQ(resample_candles(gaps, 900, Exchange::NSE),
            (std::vector<Candle>{candle(ist_seconds(kMonday, 9, 15), 100, 101, 99, 100, 2, 5.0)}));
}

}  // namespace
}  // namespace zolt::engine
