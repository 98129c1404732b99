#include <gtest/gtest.h>

#include <zolt/paper/net_position.hpp>
#include <zolt/paper/paper_report.hpp>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using testing::dec;

TEST(NetPositionFill, AddsReducesClosesAndReverses) {
  struct Case {
    const char* what;
    NetPosition before;
    Side side;
    std::uint32_t quantity;
    const char* price;
    NetPosition after;
  };
  const std::vector<Case> cases = {
      {"opens from flat",
       {0, dec("0"), dec("0")},
       Side::Buy,
       50,
       "100.5",
       {50, dec("100.5"), dec("0")}},
      {"adds to a long",
       {50, dec("100"), dec("0")},
       Side::Buy,
       25,
       "106",
       {75, dec("102"), dec("0")}},
      {"reduces a long",
       {75, dec("102"), dec("0")},
       Side::Sell,
       25,
       "110",
       {50, dec("102"), dec("200")}},
      {"closes a long at a loss",
       {50, dec("102"), dec("200")},
       Side::Sell,
       50,
       "98",
       {0, dec("0"), dec("0")}},
      {"reverses a long",
       {10, dec("100"), dec("0")},
       Side::Sell,
       30,
       "90",
       {-20, dec("90"), dec("-100")}},
      {"reduces a short",
       {-20, dec("90"), dec("0")},
       Side::Buy,
       5,
       "80",
       {-15, dec("90"), dec("50")}},
      {"adds to a short",
       {-10, dec("90"), dec("7")},
       Side::Sell,
       10,
       "100",
       {-20, dec("95"), dec("7")}},
      {"reverses a short",
       {-5, dec("90"), dec("0")},
       Side::Buy,
       8,
       "95",
       {3, dec("95"), dec("-25")}},
      {"averages exactly",
       {3, dec("100"), dec("0")},
       Side::Buy,
       1,
       "101",
       {4, dec("100.25"), dec("0")}},
      {"a zero fill changes nothing, flat included",
       {0, dec("0"), dec("5")},
       Side::Buy,
       0,
       "10",
       {0, dec("0"), dec("5")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net_position_after_fill(c.before, c.side, c.quantity, dec(c.price)), c.after)
        << c.what;
  }
}

TEST(NetPositionFill, AQuotientThatDoesNotEndKeepsFullPrecision) {
  const auto after = net_position_after_fill({2, dec("100"), dec("0")}, Side::Buy, 1, dec("101"));
  EXPECT_EQ(after.average_price, Decimal(301) / Decimal(3));
  EXPECT_GT(after.average_price.scale(), 20u) << after.average_price.text();
}

TEST(NetPositionPnl, UnrealisedAndTotalOnAPositionRecord) {
  PaperPosition short_position;
  short_position.net_quantity = -15;
  short_position.average_price = dec("90");
  short_position.realised_pnl = dec("50");
  EXPECT_EQ(position_unrealised_pnl(short_position, dec("85")), dec("75"));
  EXPECT_EQ(position_total_pnl(short_position, dec("85")), dec("125"));
  EXPECT_EQ(position_unrealised_pnl(PaperPosition{}, dec("85")), dec("0")) << "flat";

  position_apply_fill(short_position, Side::Buy, 15, dec("80"));
  EXPECT_EQ(short_position.net_quantity, 0);
  EXPECT_EQ(short_position.realised_pnl, dec("200"));
}

}  // namespace
}  // namespace zolt::paper
