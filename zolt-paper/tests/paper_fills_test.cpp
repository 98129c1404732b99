#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using namespace testing;

class PaperFills : public PaperFixture {
 protected:
  void match(const InstrumentKey& key, const char* ltp, bool from_alert = false) {
    broker->match_paper_orders(key, dec(ltp), at, from_alert);
  }

  const UtcTime at = kStart + std::chrono::seconds(5);
};

TEST_F(PaperFills, MarketLikeFillsSlipAndLandOnTheTick) {
  struct Case {
    Side side;
    OrderType type;
    const char* ltp;
    const char* tick;  // none: no usable tick size
    const char* want;
  };
  const std::vector<Case> cases = {
      {Side::Buy, OrderType::Market, "100", "0.05", "100.05"},
      {Side::Buy, OrderType::Market, "100", nullptr, "100.03"},
      {Side::Sell, OrderType::Market, "250", "0.05", "249.95"},
      {Side::Sell, OrderType::Market, "250", nullptr, "249.92"},
      {Side::Sell, OrderType::Market, "250", "0", "249.92"},
      {Side::Buy, OrderType::Market, "99.95", "0.10", "100.00"},
      {Side::Sell, OrderType::SlM, "94", "0.05", "93.95"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const InstrumentKey key{Exchange::NSE, "S" + std::to_string(++n)};
    if (c.tick) instruments->add(instrument(key, c.tick));
    install_instruments();
    run(broker->ensure_tick_size(key));
    placed(order(key, c.side, 4, c.type, std::nullopt, dec("95")));
    drain();
    match(key, c.ltp);
    const auto sent = drain();
    ASSERT_EQ(sent.size(), 2u) << key.text();
    const auto& fill = std::get<Fill>(sent[1]);
    EXPECT_EQ(fill.price, dec(c.want)) << key.text();
    EXPECT_EQ(std::get<broker::BrokerOrder>(sent[0]).average_price, dec(c.want));
  }
}

TEST_F(PaperFills, ALimitFillsAtThePriceThatReachesIt) {
  const auto id = placed(order(kInfy, Side::Buy, 10, OrderType::Limit, dec("100")));
  drain();
  match(kInfy, "100.5");
  EXPECT_TRUE(drain().empty());
  match(kInfy, "99.8");
  EXPECT_EQ(shown(drain()),
            (std::vector<std::string>{id + " complete", "fill " + id + " 10 @ 99.8"}));

  const auto sell = placed(order(kInfy, Side::Sell, 10, OrderType::Limit, dec("100")));
  drain();
  match(kInfy, "100");
  EXPECT_EQ(shown(drain()),
            (std::vector<std::string>{sell + " complete", "fill " + sell + " 10 @ 100"}));
}

TEST_F(PaperFills, AStopTriggersThenFillsAsALimit) {
  const auto id = placed(order(kInfy, Side::Buy, 10, OrderType::Sl, dec("101"), dec("100")));
  drain();
  match(kInfy, "99");
  EXPECT_TRUE(drain().empty()) << "below the trigger";
  match(kInfy, "102");
  const auto triggered = drain();
  EXPECT_EQ(shown(triggered), std::vector<std::string>{id + " open"});
  EXPECT_EQ(std::get<broker::BrokerOrder>(triggered[0]).updated_at, at);
  match(kInfy, "100.5");
  EXPECT_EQ(shown(drain()),
            (std::vector<std::string>{id + " complete", "fill " + id + " 10 @ 100.5"}));
}

TEST_F(PaperFills, AStopMarketTriggersAndFillsInOneStep) {
  const auto id = placed(order(kInfy, Side::Sell, 10, OrderType::SlM, std::nullopt, dec("95")));
  drain();
  match(kInfy, "96");
  EXPECT_TRUE(drain().empty());
  match(kInfy, "94");
  EXPECT_EQ(shown(drain()),
            (std::vector<std::string>{id + " complete", "fill " + id + " 10 @ 93.97"}));
}

TEST_F(PaperFills, RestoredOrdersFillTheirRemainderOrNeverFillWithoutATrigger) {
  auto partly = stored("P-1", OrderType::Market, 5);
  partly.filled_quantity = 2;
  partly.status_message = "kept";
  const auto no_trigger = stored("P-2", OrderType::SlM, 5, OrderStatus::TriggerPending);
  broker->paper_restore_orders({partly, no_trigger});
  match(kInfy, "100");
  const auto sent = drain();
  EXPECT_EQ(shown(sent), (std::vector<std::string>{"P-1 complete", "fill P-1 3 @ 100.03"}));
  const auto& done = std::get<broker::BrokerOrder>(sent[0]);
  EXPECT_EQ(done.filled_quantity, 5u);
  EXPECT_EQ(done.status_message, "kept") << "the flag was clear";
  EXPECT_EQ(done.updated_at, at);
  EXPECT_EQ(std::get<Fill>(sent[1]),
            (Fill{"P-1", kInfy, dec("100.03"), at, 3, TradingMode::Paper, Side::Buy}));
  const auto left = working();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].order_id, "P-2");
  EXPECT_EQ(left[0].status, OrderStatus::TriggerPending);
}

TEST_F(PaperFills, AFillAtAnAlertsPriceSaysSo) {
  auto earlier = stored("P-1", OrderType::Market, 5);
  earlier.status_message = "earlier";
  broker->paper_restore_orders({earlier});
  match(kInfy, "100", true);
  const auto sent = drain();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::get<broker::BrokerOrder>(sent[0]).status_message,
            "Paper fill at the alert's price (no live price available)");
}

TEST_F(PaperFills, EveryFillableOrderOfTheKeyFillsAndOthersAreUntouched) {
  const auto a = placed(order(kInfy, Side::Buy, 10, OrderType::Limit, dec("101")));
  const auto b = placed(order(kInfy, Side::Buy, 5));
  const auto far = placed(order(kInfy, Side::Buy, 5, OrderType::Limit, dec("90")));
  const auto other = placed(order(kTcs, Side::Buy, 5));
  drain();
  match(kInfy, "100");
  auto lines = shown(drain());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{a + " complete", b + " complete", "fill " + a + " 10 @ 100",
                                      "fill " + b + " 5 @ 100.03"}));
  auto left = working();
  std::vector<std::string> ids;
  for (const auto& o : left) ids.push_back(o.order_id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{far, other}));
  const auto infy = position(kInfy);
  ASSERT_TRUE(infy);
  EXPECT_EQ(infy->net_quantity, 15);
  EXPECT_EQ(infy->average_price, (dec("1000") + dec("500.15")) / 15);
}

TEST_F(PaperFills, FillsOpenAndReverseThePaperPosition) {
  placed(order(kInfy, Side::Buy, 10, OrderType::Limit, dec("100")));
  match(kInfy, "100");
  placed(order(kInfy, Side::Sell, 30, OrderType::Limit, dec("90")));
  match(kInfy, "90");
  const auto reversed = position(kInfy);
  ASSERT_TRUE(reversed);
  EXPECT_EQ(*reversed, held(kInfy, -20, "90", "-100"));
  EXPECT_FALSE(position(kInfy, Product::Nrml)) << "positions are per product";
}

TEST_F(PaperFills, AFillBeyondThePositionsRangeIsLeftOutAndTheOthersBook) {
  const auto nearly_full = held(kInfy, std::numeric_limits<std::int64_t>::max() - 1, "100");
  broker->paper_load_positions({nearly_full});
  auto intraday = stored("P-1", OrderType::Limit, 5);
  intraday.price = dec("100");
  auto carried = intraday;
  carried.order_id = "P-2";
  carried.product = Product::Nrml;
  broker->paper_restore_orders({intraday, carried});
  match(kInfy, "99");
  auto lines = shown(drain());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"P-1 complete", "P-2 complete", "fill P-1 5 @ 99",
                                             "fill P-2 5 @ 99"}));
  EXPECT_EQ(position(kInfy), nearly_full);
  EXPECT_EQ(position(kInfy, Product::Nrml), held(kInfy, 5, "99", "0", Product::Nrml));
}

}  // namespace
}  // namespace zolt::paper
