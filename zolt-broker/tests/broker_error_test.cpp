#include <gtest/gtest.h>

#include <initializer_list>
#include <zolt/broker/broker_error.hpp>
#include <zolt/broker/order_price_checks.hpp>

namespace zolt::broker {
namespace {

TEST(BrokerErrorText, EachKindShowsItsFixedSentence) {
  struct Case {
    BrokerError error;
    const char* want;
  };
  for (const auto& [error, want] : std::initializer_list<Case>{
           {BrokerError::rejected("margin shortfall"), "rejected by broker: margin shortfall"},
           {BrokerError::rate_limited(), "rate limited by broker"},
           {BrokerError::unreachable("timeout"), "could not reach broker: timeout"},
           {BrokerError::outcome_unknown(""), "outcome unknown: "},
           {BrokerError::session_expired(), "broker session expired \xE2\x80\x94 sign in again"},
           {BrokerError::ip_not_whitelisted("static IP required"),
            "this computer's IP is not whitelisted with the broker: static IP required"},
           {BrokerError::not_supported(std::string(kHoldingsUnsupported)),
            "not supported: holdings from this broker"},
           {BrokerError::rejected("  Keep  Spaces "), "rejected by broker:   Keep  Spaces "},
       }) {
    EXPECT_EQ(broker_error_display(error), want);
  }
}

TEST(BrokerErrorText, ClassDecidesWhetherASendMayBeRepeated) {
  EXPECT_EQ(classify_failed_send(BrokerError::rate_limited()), FailedSend::NotPlaced);
  EXPECT_EQ(classify_failed_send(BrokerError::unreachable("x")), FailedSend::NotPlaced);
  EXPECT_EQ(classify_failed_send(BrokerError::outcome_unknown("x")), FailedSend::MayExist);
  for (const auto& error :
       {BrokerError::rejected("x"), BrokerError::session_expired(),
        BrokerError::ip_not_whitelisted("x"), BrokerError::not_supported("x")}) {
    EXPECT_EQ(classify_failed_send(error), FailedSend::Final) << error.text();
  }
}

TEST(OrderPriceChecks, EachOrderTypeNeedsItsPriceFieldsInOrder) {
  const Decimal zero;
  const Decimal price = *Decimal::parse("101.5");
  struct Case {
    OrderType type;
    std::optional<Decimal> price;
    std::optional<Decimal> trigger;
    const char* refusal;  // nullptr: passes
  };
  for (const auto& [type, limit, trigger, refusal] : std::initializer_list<Case>{
           {OrderType::Market, std::nullopt, std::nullopt, nullptr},
           {OrderType::Limit, std::nullopt, std::nullopt, "limit order without a price"},
           {OrderType::Limit, zero, std::nullopt, nullptr},
           {OrderType::Sl, std::nullopt, std::nullopt, "stop-limit order without a price"},
           {OrderType::Sl, price, std::nullopt, "stop order without a trigger"},
           {OrderType::Sl, price, price, nullptr},
           {OrderType::SlM, price, std::nullopt, "stop order without a trigger"},
           {OrderType::SlM, std::nullopt, zero, nullptr},
       }) {
    OrderRequest request;
    request.order_type = type;
    request.price = limit;
    request.trigger_price = trigger;
    const auto checked = require_order_prices(request);
    if (refusal == nullptr) {
      EXPECT_TRUE(checked.has_value()) << checked.error().text();
    } else {
      ASSERT_FALSE(checked.has_value()) << refusal;
      EXPECT_EQ(checked.error(), BrokerError::rejected(refusal));
    }
  }
}

TEST(OrderPriceChecks, SingleChecksAnswerThePriceTheyFound) {
  const Decimal price = *Decimal::parse("-3.5");  // presence only: the broker judges the value
  EXPECT_EQ(require_limit_price(price), price);
  EXPECT_EQ(require_stop_limit_price(price), price);
  OrderRequest request;
  request.trigger_price = price;
  EXPECT_EQ(require_trigger_price(request), price);
}

}  // namespace
}  // namespace zolt::broker
