#include <gtest/gtest.h>

#include <vector>
#include <zolt/broker/previous_oi.hpp>
#include <zolt/core/ist.hpp>
#include <zolt/core/rfc3339.hpp>
#include <zolt/testkit/fake_broker_session.hpp>

#include "async_fixture.hpp"

namespace zolt::broker {
namespace {

using namespace std::chrono;
using Candles = std::vector<Candle>;
using OiResult = BrokerResult<std::optional<std::uint64_t>>;

// A bar at the IST date and time of day, with the open interest given (none: without).
Candle bar(year_month_day date, minutes time_of_day, std::optional<double> oi) {
  const auto start = ist_instant(date, time_of_day);
  return {duration_cast<seconds>(start.time_since_epoch()).count(), 1, 1, 1, 1, 0, oi};
}

const auto kMonday = 2024y / 1 / 8;

class PreviousOi : public ::testing::Test, protected testing::AsyncFixture {
 protected:
  OiResult walk(year_month_day day = kMonday) {
    return finish(previous_oi_from_candles(session, key, day));
  }

  // The IST date of each one-minute request, in order.
  std::vector<year_month_day> minute_days() const {
    std::vector<year_month_day> days;
    for (const auto& call : session.chart_candles_calls.all()) {
      if (call.args.interval == "1m") days.push_back(ist_date(call.args.from));
    }
    return days;
  }

  testkit::FakeBrokerSession session{clock};
  const InstrumentKey key{Exchange::NFO, "NIFTY24JAN21500CE"};
};

TEST_F(PreviousOi, DailyBarOfTheLastWeekdaySettlesIt) {
  session.chart_candles_answers.push(Candles{bar(2024y / 1 / 4, 9h + 15min, 9),
                                             bar(2024y / 1 / 5, 9h + 15min, 12345.5),
                                             bar(kMonday, 9h + 15min, 1)});  // dated D: ignored
  EXPECT_EQ(walk(), OiResult(12346));
  const auto calls = session.chart_candles_calls.all();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args.interval, "1d");
  EXPECT_EQ(calls[0].args.from, *parse_rfc3339("2023-12-23T18:30:00Z"));  // 2023-12-24 IST
  EXPECT_EQ(calls[0].args.to, *parse_rfc3339("2024-01-07T18:29:00Z"));    // 23:59 IST
}

TEST_F(PreviousOi, StaleDailyBarFallsBackToMinuteBarsSkippingWeekends) {
  session.chart_candles_answers.push(Candles{bar(2024y / 1 / 4, 9h + 15min, 500)});
  session.chart_candles_answers.push(Candles{});  // Friday: a holiday
  session.chart_candles_answers.push(Candles{bar(2024y / 1 / 4, 15h + 29min, std::nullopt),
                                             bar(2024y / 1 / 4, 15h + 28min, 777),
                                             bar(2024y / 1 / 5, 9h + 15min, 1),  // not that day
                                             bar(2024y / 1 / 4, 10h, 600)});
  EXPECT_EQ(walk(), OiResult(777));
  EXPECT_EQ(minute_days(), (std::vector{2024y / 1 / 5, 2024y / 1 / 4}));
}

TEST_F(PreviousOi, BarsWithoutOpenInterestAnswerNone) {
  session.chart_candles_answers.push(Candles{bar(2024y / 1 / 8, 9h + 15min, std::nullopt)});
  session.chart_candles_answers.push(Candles{bar(2024y / 1 / 8, 15h, 0)});
  EXPECT_EQ(walk(2024y / 1 / 9), OiResult{});
  EXPECT_EQ(minute_days(), std::vector{2024y / 1 / 8});
}

TEST_F(PreviousOi, SameTimeBarsAreLookedAtLaterFirst) {
  session.chart_candles_answers.push(Candles{});
  session.chart_candles_answers.push(
      Candles{bar(2024y / 1 / 5, 15h, 10), bar(2024y / 1 / 5, 15h, 20)});
  EXPECT_EQ(walk(), OiResult(20));
}

TEST_F(PreviousOi, DailyErrorShowsOnlyWhenNoMinuteBarComes) {
  const auto daily_error = BrokerError::unreachable("daily");
  session.chart_candles_answers.push_failure(daily_error);
  session.chart_candles_answers.push(Candles{bar(2024y / 1 / 5, 15h, 42)});
  EXPECT_EQ(walk(), OiResult(42));

  session.chart_candles_answers.push_failure(daily_error);
  for (int i = 0; i < 5; ++i) session.chart_candles_answers.push(Candles{});
  EXPECT_EQ(walk(), OiResult(std::unexpect, daily_error));
  EXPECT_EQ(minute_days().size(), 6u);
  EXPECT_EQ(minute_days().back(), 2024y / 1 / 1) << "five weekdays back from Friday";

  session.chart_candles_answers.push(Candles{});
  for (int i = 0; i < 5; ++i) session.chart_candles_answers.push(Candles{});
  EXPECT_EQ(walk(), OiResult{});
}

TEST_F(PreviousOi, MinuteRequestErrorEndsTheWalk) {
  session.chart_candles_answers.push(Candles{bar(2024y / 1 / 1, 9h + 15min, 5)});
  session.chart_candles_answers.push_failure(BrokerError::rate_limited());
  EXPECT_EQ(walk(), OiResult(std::unexpect, BrokerError::rate_limited()));
  EXPECT_EQ(session.chart_candles_calls.size(), 2u);
}

}  // namespace
}  // namespace zolt::broker
