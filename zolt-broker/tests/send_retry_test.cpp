#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include <zolt/broker/send_retry.hpp>
#include <zolt/testkit/log_capture.hpp>
#include <zolt/testkit/fake_order_api.hpp>

#include "async_fixture.hpp"

namespace zolt::broker {
namespace {

using namespace std::chrono_literals;

BrokerOrder order_tagged(std::string id, std::string tag) {
  BrokerOrder order;
  order.order_id = std::move(id);
  order.tag = std::move(tag);
  return order;
}

using FindAnswer = BrokerResult<std::optional<BrokerOrder>>;

class SendWithRetry : public ::testing::Test, protected testing::AsyncFixture {
 protected:
  SendWithRetry() { request.tag = "intent-1"; }

  BrokerResult<SendOutcome> send(RetryPolicy policy = kEntryRetryPolicy) {
    return finish(send_with_retry(api, request, policy, limiter, clock));
  }

  // Fake times of the sends and of the look-ups.
  std::vector<Milliseconds> place_times() const { return times_of(api->place_calls.all()); }
  std::vector<Milliseconds> lookup_times() const { return times_of(api->find_by_tag_calls.all()); }

  template <class Calls>
  static std::vector<Milliseconds> times_of(const Calls& calls) {
    std::vector<Milliseconds> times;
    for (const auto& call : calls) {
      times.push_back(std::chrono::duration_cast<Milliseconds>(call.at - SteadyTime{}));
    }
    return times;
  }

  OrderRequest request;
  std::shared_ptr<testkit::FakeOrderApi> api = std::make_shared<testkit::FakeOrderApi>(clock);
  std::shared_ptr<RateLimiter> limiter = rate_limiter_new(8, clock);
};

TEST_F(SendWithRetry, ResendsAfterNotPlacedWithDoublingPauses) {
  api->place_answers.push_failure(BrokerError::rate_limited());
  api->place_answers.push_failure(BrokerError::rate_limited());
  api->place_answers.push("B-1");
  EXPECT_EQ(send(), BrokerResult<SendOutcome>(SendPlaced{"B-1"}));
  EXPECT_EQ(place_times(), (std::vector<Milliseconds>{0ms, 250ms, 750ms}));
}

TEST_F(SendWithRetry, GivesUpWithTheLastErrorAndNoPauseAfterTheLastSend) {
  for (const char* what : {"refused", "reset", "timeout"}) {
    api->place_answers.push_failure(BrokerError::unreachable(what));
  }
  EXPECT_EQ(send(), BrokerResult<SendOutcome>(std::unexpect, BrokerError::unreachable("timeout")));
  EXPECT_EQ(place_times(), (std::vector<Milliseconds>{0ms, 250ms, 750ms}));
  EXPECT_EQ(elapsed(), 750ms);
}

TEST_F(SendWithRetry, ExitPolicyPausesUpToEightTimesTheBackoff) {
  api->place_answers.set_failure(BrokerError::rate_limited());
  EXPECT_EQ(send(kExitRetryPolicy),
            BrokerResult<SendOutcome>(std::unexpect, BrokerError::rate_limited()));
  EXPECT_EQ(place_times(), (std::vector<Milliseconds>{0ms, 400ms, 1200ms, 2800ms, 6000ms, 9200ms}));
}

TEST_F(SendWithRetry, FinalErrorsEndAtOnceWithoutLookUp) {
  for (const auto& error :
       {BrokerError::rejected("insufficient margin"), BrokerError::session_expired(),
        BrokerError::ip_not_whitelisted("x"), BrokerError::not_supported("x")}) {
    api->place_answers.push_failure(error);
    EXPECT_EQ(send(), BrokerResult<SendOutcome>(std::unexpect, error));
  }
  EXPECT_EQ(api->place_calls.size(), 4u);
  EXPECT_EQ(api->find_by_tag_calls.size(), 0u);
  EXPECT_EQ(elapsed(), 375ms) << "only the limiter's slots passed";
}

TEST_F(SendWithRetry, AmbiguousSendFoundByALaterLookUpIsNotSentAgain) {
  api->place_answers.push_failure(BrokerError::outcome_unknown("read timed out"));
  api->find_by_tag_answers.push(FindAnswer{}, 1s);  // none, after a slow look-up
  api->find_by_tag_answers.push(order_tagged("B-7", "intent-1"));
  EXPECT_EQ(send(), BrokerResult<SendOutcome>(SendFound{order_tagged("B-7", "intent-1")}));
  EXPECT_EQ(lookup_times(), (std::vector<Milliseconds>{600ms, 3100ms}));
  EXPECT_EQ(api->place_calls.size(), 1u);
  EXPECT_EQ(api->find_by_tag_calls.all()[1].args, "intent-1");
}

TEST_F(SendWithRetry, AmbiguousSendNotFoundIsSentAgainWithTheSameTag) {
  api->place_answers.push_failure(BrokerError::outcome_unknown("read timed out"));
  api->place_answers.push("B-2");
  api->find_by_tag_answers.set_fallback(FindAnswer{});
  EXPECT_EQ(send(), BrokerResult<SendOutcome>(SendPlaced{"B-2"}));
  EXPECT_EQ(lookup_times(), (std::vector<Milliseconds>{600ms, 2100ms, 3600ms}));
  EXPECT_EQ(place_times(), (std::vector<Milliseconds>{0ms, 3850ms}));
  EXPECT_EQ(api->place_calls.all()[1].args, request);
}

TEST_F(SendWithRetry, AmbiguousSendsNeverFoundEndWithTheLastOne) {
  for (const char* what : {"first", "second", "third"}) {
    api->place_answers.push_failure(BrokerError::outcome_unknown(what));
  }
  api->find_by_tag_answers.set_fallback(FindAnswer{});
  EXPECT_EQ(send().error().text(), "outcome unknown: third");
  EXPECT_EQ(api->find_by_tag_calls.size(), 9u);
}

// One look-up that could not answer means the book was never fully checked, even when the others
// found nothing: the send is not repeated.
TEST_F(SendWithRetry, AnUnansweredLookUpStopsTheResend) {
  struct Case {
    FindAnswer first_lookup;
    Milliseconds first_delay;
    const char* lookup_error;
  };
  for (const auto& [first_lookup, first_delay, lookup_error] : std::initializer_list<Case>{
           {FindAnswer{}, 1h, "could not reach broker: the order book didn't answer in time"},
           {FindAnswer(std::unexpect, BrokerError::outcome_unknown("Zerodha lists an order Dovra "
                                                                   "cannot read")),
            0ms, "outcome unknown: Zerodha lists an order Dovra cannot read"},
       }) {
    api = std::make_shared<testkit::FakeOrderApi>(clock);
    api->place_answers.push_failure(BrokerError::outcome_unknown("connection reset"));
    api->find_by_tag_answers.push(first_lookup, first_delay);
    api->find_by_tag_answers.set_fallback(FindAnswer{});
    EXPECT_EQ(send(),
              BrokerResult<SendOutcome>(
                  std::unexpect,
                  BrokerError::outcome_unknown(
                      std::string("connection reset; and the order book could not be "
                                  "checked (") +
                      lookup_error + "). Check the broker's order book before placing it again.")));
    EXPECT_EQ(api->place_calls.size(), 1u);
    EXPECT_EQ(api->find_by_tag_calls.size(), 3u);
  }
}

TEST_F(SendWithRetry, ZeroAttemptsOrLookUpsCountAsOne) {
  RetryPolicy policy = kEntryRetryPolicy;
  policy.max_attempts = 0;
  policy.lookups = 0;
  api->place_answers.set_failure(BrokerError::outcome_unknown("x"));
  api->find_by_tag_answers.set_fallback(FindAnswer{});
  EXPECT_EQ(send(policy).error(), BrokerError::outcome_unknown("x"));
  EXPECT_EQ(api->place_calls.size(), 1u);
  EXPECT_EQ(api->find_by_tag_calls.size(), 1u);
}

TEST_F(SendWithRetry, ConcurrentSendsTakeTheLimitersSlotsInTurn) {
  auto other = request;
  other.tag = "intent-2";
  auto first = spawn(send_with_retry(api, request, kEntryRetryPolicy, limiter, clock));
  auto second = spawn(send_with_retry(api, other, kEntryRetryPolicy, limiter, clock));
  advance(1s);
  ASSERT_TRUE(first->done && second->done);
  EXPECT_EQ(sent_order_id(**first->value), "order-1");
  EXPECT_EQ(sent_order_id(**second->value), "order-2");
  EXPECT_EQ(place_times(), (std::vector<Milliseconds>{0ms, 125ms}));
}

TEST_F(SendWithRetry, WarnsAfterEveryFailedSendTheLastOneIncluded) {
  const testkit::LogCapture capture;
  api->place_answers.push_failure(BrokerError::rate_limited());
  api->place_answers.push_failure(BrokerError::outcome_unknown("late"));
  api->place_answers.push_failure(BrokerError::rate_limited());
  api->find_by_tag_answers.set_fallback(FindAnswer{});
  ASSERT_FALSE(send().has_value());
  for (const char* line :
       {"WARN zolt_broker::retry: order send failed; retrying tag=\"intent-1\" attempt=1 "
        "error=\"rate limited by broker\"",
        "WARN zolt_broker::retry: ambiguous send not found at broker; retrying tag=\"intent-1\" "
        "lookups=3",
        "WARN zolt_broker::retry: order send failed; retrying tag=\"intent-1\" attempt=3 "
        "error=\"rate limited by broker\""}) {
    EXPECT_EQ(capture.count_ending_with(line), 1U) << line;
  }
}

}  // namespace
}  // namespace zolt::broker
