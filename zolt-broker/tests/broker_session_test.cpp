#include <gtest/gtest.h>

#include <zolt/broker/broker_session.hpp>
#include <zolt/broker/history_span.hpp>
#include <zolt/testkit/fake_broker_session.hpp>

#include "async_fixture.hpp"

namespace zolt::broker {
namespace {

using namespace std::chrono;

// An adapter that keeps every default: the fake with nothing scripted.
class SessionDefaults : public ::testing::Test, protected testing::AsyncFixture {
 protected:
  template <class T>
  static std::string failure(const BrokerResult<T>& result) {
    return result ? std::string("(no failure)") : result.error().text();
  }

  testkit::FakeBrokerSession session{clock};
  const InstrumentKey key{Exchange::NFO, "NIFTY24JANFUT"};
};

TEST_F(SessionDefaults, MissingOperationsFailAtOnceWithTheirText) {
  const UtcTime from = clock.now();
  EXPECT_EQ(failure(finish(session.holdings())), "not supported: holdings from this broker");
  EXPECT_EQ(failure(finish(session.chart_candles(key, "1m", from, from))),
            "not supported: chart history from this broker");
  EXPECT_EQ(failure(finish(session.daily_history(key, 2024y / 1 / 1, 2024y / 1 / 15))),
            "not supported: daily price history from this broker");
  for (const auto& failed :
       {failure(finish(session.expired_expiries("NFO", "NIFTY", 2023, std::nullopt))),
        failure(finish(session.expired_contracts("NFO", "NIFTY", 2023y / 12 / 28))),
        failure(finish(session.expired_candles("NFO", "NIFTY23DECFUT", "1m", from, from)))}) {
    EXPECT_EQ(failed, "not supported: expired-contract history from this broker");
  }
  for (const GttOp& op : {GttOp{GttList{}}, GttOp{GttDelete{"42"}}, GttOp{GttPlace{Gtt{}}}}) {
    EXPECT_EQ(failure(finish(session.gtt(op))), "not supported: GTT orders at this broker");
  }
  EXPECT_EQ(elapsed(), Milliseconds{0});
}

TEST_F(SessionDefaults, NeutralAnswersAreNoFailure) {
  EXPECT_FALSE(finish(session.unsubscribe({})));
  EXPECT_EQ(session.feed_tick_count(), std::nullopt);
  EXPECT_EQ(finish(session.broker_basket_margin({OrderRequest{}})),
            BrokerResult<std::optional<BasketMargin>>{});
  EXPECT_EQ(session.history_span("30m"), days(90));
}

TEST_F(SessionDefaults, OrderApiHandlesShareOneObject) {
  auto first = session.order_api();
  auto second = session.order_api();
  EXPECT_EQ(first.get(), second.get());
  first.reset();
  EXPECT_EQ(second->id(), "kite");
}

// Without chart history of its own, the open-interest walk ends after the daily request and the
// first one-minute request, with the chart-history refusal.
TEST_F(SessionDefaults, PreviousOpenInterestNeedsChartHistory) {
  EXPECT_EQ(failure(finish(session.previous_oi(key, 2024y / 1 / 9))),
            "not supported: chart history from this broker");
  EXPECT_EQ(session.chart_candles_calls.size(), 2u);
}

TEST(DefaultHistorySpan, ByExactIntervalText) {
  struct Case {
    const char* interval;
    days span;
  };
  for (const auto& [interval, span] : std::initializer_list<Case>{{"1m", days(30)},
                                                                  {"3m", days(60)},
                                                                  {"5m", days(60)},
                                                                  {"15m", days(90)},
                                                                  {"30m", days(90)},
                                                                  {"1h", days(180)},
                                                                  {"1d", days(365)},
                                                                  {"1M", days(365)},
                                                                  {"2h", days(365)}}) {
    EXPECT_EQ(default_history_span(interval), span) << interval;
  }
}

}  // namespace
}  // namespace zolt::broker
