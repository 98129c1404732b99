#include <gtest/gtest.h>

#include <initializer_list>
#include <zolt/broker/order_api.hpp>
#include <zolt/testkit/fake_order_api.hpp>

#include "async_fixture.hpp"

namespace zolt::broker {
namespace {

BrokerOrder order(std::string id, std::optional<std::string> tag) {
  BrokerOrder order;
  order.order_id = std::move(id);
  order.tag = std::move(tag);
  return order;
}

// The default look-up over the fake's scripted order book.
class DefaultFindByTag : public ::testing::Test, protected testing::AsyncFixture {
 protected:
  BrokerResult<std::optional<BrokerOrder>> find(std::string tag) {
    return finish(api.find_by_tag(std::move(tag)));
  }

  testkit::FakeOrderApi api{clock, "kite"};
};

TEST_F(DefaultFindByTag, MatchesTheFirstOrderWithExactlyThatTag) {
  const OrderBook book{{order("1", std::nullopt), order("2", "Intent-7"), order("3", " intent-7"),
                        order("4", "intent-7"), order("5", "intent-7"), order("6", "")},
                       {}};
  api.orders_answers.set_fallback(book);
  struct Case {
    const char* tag;
    const char* want;  // nullptr: none
  };
  for (const auto& [tag, want] : std::initializer_list<Case>{{"intent-7", "4"},
                                                             {"Intent-7", "2"},
                                                             {"intent-7 ", nullptr},
                                                             {"", "6"},
                                                             {"x", nullptr}}) {
    const auto found = find(tag);
    ASSERT_TRUE(found.has_value()) << tag;
    if (want == nullptr) {
      EXPECT_FALSE(found->has_value()) << tag;
    } else {
      ASSERT_TRUE(found->has_value()) << tag;
      EXPECT_EQ((*found)->order_id, want) << tag;
    }
  }
}

TEST_F(DefaultFindByTag, PassesOnTheOrderBooksFailureUnchanged) {
  api.orders_answers.push_failure(BrokerError::session_expired());
  EXPECT_EQ(find("intent-7"), std::unexpected(BrokerError::session_expired()));
}

// An order the book could not read may be the one asked for: answering "none" would let the
// order path send it a second time.
TEST_F(DefaultFindByTag, AnUnreadableEntryThatMayBeTheOrderMakesTheAnswerUnknown) {
  api.orders_answers.push(OrderBook{{order("1", "other")}, {UnreadableOrder{std::nullopt}}});
  EXPECT_EQ(find("intent-7"),
            std::unexpected(BrokerError::outcome_unknown(
                "Zerodha lists an order Dovra cannot read; check the Zerodha order book")));

  api.orders_answers.push(OrderBook{{}, {UnreadableOrder{"other"}, UnreadableOrder{"intent-7"}}});
  EXPECT_EQ(find("intent-7"), std::unexpected(BrokerError::outcome_unknown(
                                  "Zerodha has order intent-7 but Dovra cannot read it; check "
                                  "the Zerodha order book")));

  // Still firm answers: the order itself was readable, or the unreadable one carries another tag.
  api.orders_answers.push(OrderBook{{order("9", "intent-7")}, {UnreadableOrder{std::nullopt}}});
  EXPECT_EQ((*find("intent-7"))->order_id, "9");
  api.orders_answers.push(OrderBook{{}, {UnreadableOrder{"other"}}});
  EXPECT_EQ(find("intent-7"), BrokerResult<std::optional<BrokerOrder>>{});
}

TEST_F(DefaultFindByTag, NamesTheBrokerByItsIdWhenItIsNoBrokerKind) {
  testkit::FakeOrderApi paper(clock, "paper", true);
  paper.orders_answers.push(OrderBook{{}, {UnreadableOrder{"t"}}});
  EXPECT_EQ(finish(paper.find_by_tag("t")).error().detail,
            "paper has order t but Dovra cannot read it; check the paper order book");
}

}  // namespace
}  // namespace zolt::broker
