#include <gtest/gtest.h>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using namespace testing;

using PaperIntake = PaperFixture;

broker::BrokerResult<std::string> refused(const char* reason) {
  return std::unexpected(broker::BrokerError::rejected(reason));
}

TEST_F(PaperIntake, RefusesBadFieldsWithoutBookingAnything) {
  struct Case {
    broker::OrderRequest request;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {order(kInfy, Side::Buy, 0), "quantity must be positive"},
      {order(kInfy, Side::Buy, 1, OrderType::Limit), "LIMIT order needs a price"},
      {order(kInfy, Side::Buy, 1, OrderType::Limit, dec("0")), "LIMIT order needs a price"},
      {order(kInfy, Side::Buy, 1, OrderType::Sl, std::nullopt, dec("100")),
       "SL order needs a price"},
      {order(kInfy, Side::Buy, 1, OrderType::Sl, dec("101")), "SL order needs a trigger price"},
      {order(kInfy, Side::Sell, 1, OrderType::SlM, std::nullopt, dec("0")),
       "SL-M order needs a trigger price"},
      {order(kInfy, Side::Sell, 1, OrderType::SlM, std::nullopt, dec("-5")),
       "SL-M order needs a trigger price"},
  };
  for (const auto& c : cases) EXPECT_EQ(place(c.request), refused(c.reason)) << c.reason;
  EXPECT_TRUE(working().empty());
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(place(order(kInfy, Side::Buy, 1)), "PAPER-1234000")
      << "no id was taken; a MARKET order needs no price";
  EXPECT_EQ(place(order(kInfy, Side::Buy, 1)), "PAPER-1234001");
}

TEST_F(PaperIntake, RefusesWithRoundedAmountsWhenTheMarginExceedsTheFundsLeft) {
  set_capital("1000000");
  broker->paper_load_positions({held(kTcs, 0, "0", "-849999.75")});  // available 150000.25
  // 23999.9964 x 75 x 15 % = 269999.5845
  const auto future = order(kNiftyFut, Side::Buy, 75, OrderType::Limit, dec("23999.9964"));
  EXPECT_EQ(place(future), refused("insufficient paper funds: needs about ₹270000 margin, "
                                   "₹150000 available (sandbox capital ₹1000000)"));

  set_capital("0");
  broker->paper_load_positions({held(kTcs, 0, "0", "-5000")});
  EXPECT_EQ(
      place(order(kInfy, Side::Buy, 1, OrderType::Limit, dec("100"), std::nullopt, Product::Cnc)),
      refused("insufficient paper funds: needs about ₹100 margin, ₹0 available (sandbox "
              "capital ₹0)"))
      << "negative funds show as 0";
  EXPECT_TRUE(working().empty());
  EXPECT_TRUE(drain().empty());
}

TEST_F(PaperIntake, NeedEqualToTheFundsLeftPasses) {
  set_capital("3000");
  EXPECT_EQ(place(order(kInfy, Side::Buy, 10, OrderType::Limit, dec("1500.01"))),
            refused("insufficient paper funds: needs about ₹3000 margin, ₹3000 available "
                    "(sandbox capital ₹3000)"));
  EXPECT_TRUE(place(order(kInfy, Side::Buy, 10, OrderType::Limit, dec("1500"))).has_value());
}

TEST_F(PaperIntake, OnlyTheOpeningPartOfAnOppositeOrderIsChecked) {
  // A long of 80 MIS at 1000 blocks 16000.
  broker->paper_load_positions({held(kInfy, 80, "1000")});
  struct Case {
    const char* capital;
    std::uint32_t sell;
    Product product;
    const char* reason;  // none: placed
  };
  const std::vector<Case> cases = {
      {"-20000000", 50, Product::Mis, nullptr},  // closes only: no funds check at all
      {"20000", 100, Product::Mis, nullptr},     // opens 20: needs 4000
      {"19999", 100, Product::Mis,
       "insufficient paper funds: needs about ₹4000 margin, ₹3999 available (sandbox capital "
       "₹19999)"},
      {"25999", 50, Product::Nrml,
       "insufficient paper funds: needs about ₹50000 margin, ₹9999 available (sandbox capital "
       "₹25999)"},  // another product opens all 50, valued whole
  };
  for (const auto& c : cases) {
    set_capital(c.capital);
    const auto result = place(
        order(kInfy, Side::Sell, c.sell, OrderType::Limit, dec("1000"), std::nullopt, c.product));
    if (c.reason) {
      EXPECT_EQ(result, refused(c.reason)) << c.capital;
    } else {
      ASSERT_TRUE(result.has_value()) << c.capital << ": " << result.error().text();
      EXPECT_TRUE(run(broker->cancel(*result)).has_value());
    }
  }
}

TEST_F(PaperIntake, AnOrderWithNothingToValueItAtSkipsTheFundsCheck) {
  set_capital("0");
  const auto id = placed(order(kInfy, Side::Buy, 1000));
  ASSERT_EQ(working().size(), 1u);
  EXPECT_EQ(working()[0].status, OrderStatus::Open);
  EXPECT_EQ(shown(drain()), std::vector<std::string>{id + " open"});
  EXPECT_EQ(place(order(kInfy, Side::Buy, 1, OrderType::SlM, std::nullopt, dec("100"))),
            refused("insufficient paper funds: needs about ₹20 margin, ₹0 available (sandbox "
                    "capital ₹0)"))
      << "the trigger values a stop order";
}

TEST_F(PaperIntake, SpanNetsAHedgeAcrossProductsToNoNeed) {
  broker->paper_set_span_data(std::make_shared<FakeSpan>(dec("1000")));
  instruments->add(instrument(kNiftyFut, "0.05", InstrumentKind::Fut));
  install_instruments();
  broker->paper_load_positions({held(kNiftyFut, 50, "24000", "0", Product::Nrml)});
  set_capital("50000");  // SPAN blocks 50 x 1000: nothing is left
  EXPECT_EQ(place(order(kNiftyFut, Side::Buy, 50, OrderType::Limit, dec("23000"))),
            refused("insufficient paper funds: needs about ₹50000 margin, ₹0 available (sandbox "
                    "capital ₹50000)"));
  EXPECT_TRUE(place(order(kNiftyFut, Side::Sell, 50, OrderType::Limit, dec("25000"))).has_value())
      << "the SELL of another product nets the group to 0";
}

TEST_F(PaperIntake, AMarketOrderFillsBeforeTheAnswerWhenAPriceIsKnown) {
  price(kInfy, "100.00");
  const auto id = placed(order(kInfy, Side::Buy, 10));
  EXPECT_EQ(shown(drain()), (std::vector<std::string>{id + " open", id + " complete",
                                                      "fill " + id + " 10 @ 100.03"}));
  EXPECT_TRUE(working().empty());
  const auto long_position = position(kInfy);
  ASSERT_TRUE(long_position);
  EXPECT_EQ(long_position->net_quantity, 10);
  EXPECT_EQ(long_position->average_price, dec("100.03"));
}

TEST_F(PaperIntake, TheBookedOrderCarriesTheRequest) {
  auto request = order(kInfy, Side::Sell, 7, OrderType::Sl, dec("99"), dec("100"), Product::Cnc);
  request.tag = "intent-42";
  const auto id = placed(request);
  const auto booked = working();
  ASSERT_EQ(booked.size(), 1u);
  broker::BrokerOrder want;
  want.order_id = id;
  want.mode = TradingMode::Paper;
  want.tag = "intent-42";
  want.key = kInfy;
  want.side = Side::Sell;
  want.quantity = 7;
  want.order_type = OrderType::Sl;
  want.product = Product::Cnc;
  want.price = dec("99");
  want.trigger_price = dec("100");
  want.status = OrderStatus::TriggerPending;
  want.placed_at = kStart;
  want.updated_at = kStart;
  EXPECT_EQ(booked[0], want);
  EXPECT_EQ(run(broker->find_by_tag("intent-42")).value(), want);
  EXPECT_EQ(run(broker->find_by_tag("intent-43")).value(), std::nullopt);
}

}  // namespace
}  // namespace zolt::paper
