#include <gtest/gtest.h>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using namespace testing;

using PaperBook = PaperFixture;

// A stored bid at 1.
broker::BrokerOrder bid(std::string id, OrderStatus status, std::uint32_t quantity = 1,
                        TradingMode mode = TradingMode::Paper) {
  auto order = stored(std::move(id), OrderType::Limit, quantity, status, mode);
  order.price = dec("1");
  return order;
}

std::vector<std::string> ids_of(std::vector<broker::BrokerOrder> orders) {
  std::vector<std::string> ids;
  for (const auto& order : orders)
    ids.push_back(order.order_id + "/" + std::to_string(order.quantity));
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST_F(PaperBook, AnswersAsThePaperAccount) {
  EXPECT_EQ(broker->id(), "paper");
  EXPECT_TRUE(broker->is_paper());
  EXPECT_EQ(broker->paper_account(), PaperAccount{});
  EXPECT_EQ(PaperAccount{}.capital, dec("10000000"));
}

TEST_F(PaperBook, RestoresOnlyWorkingPaperOrdersTheLaterOfOneIdWinning) {
  auto moved_to_tcs = bid("A", OrderStatus::Open, 2);
  moved_to_tcs.key = kTcs;
  broker->paper_restore_orders({
      bid("A", OrderStatus::Open, 1),
      bid("B", OrderStatus::Pending),
      bid("C", OrderStatus::TriggerPending),
      bid("D", OrderStatus::Open, 1, TradingMode::Live),
      bid("E", OrderStatus::Complete),
      bid("F", OrderStatus::Cancelled),
      bid("G", OrderStatus::Rejected),
      moved_to_tcs,
  });
  EXPECT_EQ(ids_of(working()), (std::vector<std::string>{"A/2", "B/1", "C/1"}));
  EXPECT_TRUE(drain().empty()) << "the engine already knows them";
  broker->match_paper_orders(kInfy, dec("0.5"), kStart, false);
  EXPECT_EQ(shown(drain()), (std::vector<std::string>{"B complete", "fill B 1 @ 0.5"}))
      << "the later A is booked on its own instrument only; C has no trigger";
  EXPECT_EQ(ids_of(working()), (std::vector<std::string>{"A/2", "C/1"}));
}

TEST_F(PaperBook, MergesStoredPaperPositionsOfOneContractAndProduct) {
  broker->paper_load_positions({
      held(kInfy, 50, "100", "10"),
      held(kInfy, -20, "110", "5"),
      held(kInfy, 7, "100", "1", Product::Nrml),
      held(kTcs, 9, "100", "1", Product::Mis, TradingMode::Live),
  });
  auto listed = positions();
  std::sort(listed.begin(), listed.end(),
            [](const auto& a, const auto& b) { return a.product < b.product; });
  EXPECT_EQ(listed, (std::vector<PaperPosition>{held(kInfy, 30, "100", "215"),
                                                held(kInfy, 7, "100", "1", Product::Nrml)}));
}

TEST_F(PaperBook, ModifiesTheFieldsGivenAndFillsAtOnceWhenThePriceReaches) {
  auto partly = bid("A", OrderStatus::Open, 40);
  partly.filled_quantity = 25;
  broker->paper_restore_orders({partly});
  clock.advance(std::chrono::seconds(1));
  EXPECT_TRUE(run(broker->modify("A", {10, std::nullopt, dec("3")})).has_value());
  auto sent = drain();
  ASSERT_EQ(sent.size(), 1u);
  const auto& changed = std::get<broker::BrokerOrder>(sent[0]);
  EXPECT_EQ(changed.quantity, 25u) << "never below what is filled";
  EXPECT_EQ(changed.price, dec("1"));
  EXPECT_EQ(changed.trigger_price, dec("3"));
  EXPECT_EQ(changed.updated_at, kStart + std::chrono::seconds(1));

  const auto id = placed(order(kTcs, Side::Buy, 10, OrderType::Limit, dec("90")));
  price(kTcs, "95");
  drain();
  EXPECT_TRUE(run(broker->modify(id, {std::nullopt, dec("0"), std::nullopt})).has_value())
      << "a price of 0 is taken unchecked";
  EXPECT_TRUE(run(broker->modify(id, {std::nullopt, dec("96"), std::nullopt})).has_value());
  EXPECT_EQ(shown(drain()), (std::vector<std::string>{id + " open", id + " open", id + " complete",
                                                      "fill " + id + " 10 @ 95"}));
}

TEST_F(PaperBook, CancelsWorkingOrdersOnly) {
  const auto id = placed(order(kInfy, Side::Buy, 10, OrderType::Limit, dec("90")));
  drain();
  clock.advance(std::chrono::seconds(2));
  EXPECT_TRUE(run(broker->cancel(id)).has_value());
  const auto sent = drain();
  EXPECT_EQ(shown(sent), std::vector<std::string>{id + " cancelled"});
  EXPECT_EQ(std::get<broker::BrokerOrder>(sent[0]).updated_at, kStart + std::chrono::seconds(2));
  EXPECT_TRUE(working().empty());

  price(kInfy, "100");
  const auto filled = placed(order(kInfy, Side::Buy, 10));
  EXPECT_TRUE(working().empty()) << "a filled order leaves the book";
  for (const auto& gone : {id, filled, std::string("PAPER-9")}) {
    const auto want = broker::BrokerError::rejected("no working paper order " + gone);
    EXPECT_EQ(run(broker->cancel(gone)), std::unexpected(want));
    EXPECT_EQ(run(broker->modify(gone, {})), std::unexpected(want));
  }
}

TEST_F(PaperBook, ListsFlatPositionsWithTheirRealisedPnl) {
  price(kInfy, "100");
  placed(order(kInfy, Side::Buy, 10));
  price(kInfy, "110");
  placed(order(kInfy, Side::Sell, 10));
  EXPECT_EQ(positions(), std::vector<PaperPosition>{held(kInfy, 0, "0", "99.40")});
}

TEST_F(PaperBook, PlacesAndFillsWithNobodyReceivingTheReports) {
  auto [sender, receiver] = unbounded_channel<PaperReport>();
  { auto dropped = std::move(receiver); }
  broker = std::make_shared<PaperBroker>(cache, std::move(sender), clock);
  price(kInfy, "100");
  EXPECT_TRUE(place(order(kInfy, Side::Buy, 10)).has_value());
  EXPECT_EQ(position(kInfy)->net_quantity, 10);
}

}  // namespace
}  // namespace zolt::paper
