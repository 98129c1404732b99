#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include <zolt/broker/net_position.hpp>

namespace zolt::broker {
namespace {

Decimal dec(std::string_view text) { return *Decimal::parse(text); }

BrokerPosition held(std::int64_t quantity, const char* average, const char* realised = "0") {
  BrokerPosition position;
  position.net_quantity = quantity;
  position.average_price = dec(average);
  position.realised_pnl = dec(realised);
  return position;
}

TEST(NetPositionFill, AddsReducesClosesAndReverses) {
  struct Case {
    const char* what;
    BrokerPosition before;
    Side side;
    std::uint32_t quantity;
    const char* price;
    std::int64_t net;
    // As texts: the scale of each result is part of the rule.
    const char* average;
    const char* realised;
  };
  const auto b = Side::Buy;
  const auto s = Side::Sell;
  const Case cases[] = {
      {"opens from flat", held(0, "0"), b, 50, "100.5", 50, "100.5", "0"},
      {"opens from flat without trailing zeros", held(0, "0"), b, 10, "101.50", 10, "101.5", "0"},
      {"adds to a long", held(50, "100"), b, 25, "106", 75, "102", "0"},
      {"reduces a long", held(75, "102"), s, 25, "110", 50, "102", "200"},
      {"closes a long at a loss", held(50, "102", "200"), s, 50, "98", 0, "0", "0"},
      {"reverses a long", held(10, "100"), s, 30, "90", -20, "90", "-100"},
      {"reverses at the fill price as written", held(-5, "200"), b, 8, "190.00", 3, "190.00",
       "50.00"},
      {"reduces a short", held(-20, "90"), b, 5, "80", -15, "90", "50"},
      {"adds to a short", held(-10, "90", "7"), s, 10, "100", -20, "95", "7"},
      {"reverses a short", held(-5, "90"), b, 8, "95", 3, "95", "-25"},
      {"averages exactly", held(3, "100"), b, 1, "101", 4, "100.25", "0"},
      {"averages without trailing zeros", held(3, "100"), b, 3, "101", 6, "100.5", "0"},
      {"rounds the quotient to the type's precision", held(2, "100"), b, 1, "101", 3,
       "100.33333333333333333333333333", "0"},
  };
  for (const auto& c : cases) {
    auto position = c.before;
    ASSERT_TRUE(position_apply_fill(position, c.side, c.quantity, dec(c.price)).has_value())
        << c.what;
    EXPECT_EQ(position.net_quantity, c.net) << c.what;
    EXPECT_EQ(position.average_price.text(), c.average) << c.what;
    EXPECT_EQ(position.realised_pnl.text(), c.realised) << c.what;
  }
}

TEST(NetPositionFill, AQuotientThatDoesNotEndKeepsFullPrecision) {
  auto position = held(2, "100");
  ASSERT_TRUE(position_apply_fill(position, Side::Buy, 1, dec("101")).has_value());
  EXPECT_EQ(position.average_price, Decimal(301) / Decimal(3));
  EXPECT_GT(position.average_price.scale(), 20u) << position.average_price.text();
}

TEST(NetPositionFill, RefusesWhatItCannotComputeAndChangesNothing) {
  const Decimal most = dec("79228162514264337593543950335");
  struct Case {
    const char* what;
    BrokerPosition position;
    Side side;
    std::uint32_t quantity;
    Decimal price;
    FillError error;
  };
  auto long_one = held(1, "0");
  long_one.average_price = most;
  auto short_one = long_one;
  short_one.net_quantity = -1;
  const Case cases[] = {
      {"no units on a flat position", held(0, "0"), Side::Buy, 0, dec("100"),
       FillError::ZeroQuantity},
      {"no units on a held position", held(5, "100"), Side::Sell, 0, dec("100"),
       FillError::ZeroQuantity},
      {"an average beyond the decimal range", long_one, Side::Buy, 1, most, FillError::OutOfRange},
      {"a realised loss beyond the decimal range", short_one, Side::Buy, 1, -most,
       FillError::OutOfRange},
      {"a net quantity beyond 64 bits", held(std::numeric_limits<std::int64_t>::max(), "1"),
       Side::Buy, 1, dec("1"), FillError::OutOfRange},
  };
  for (const auto& c : cases) {
    auto position = c.position;
    const auto applied = position_apply_fill(position, c.side, c.quantity, c.price);
    ASSERT_FALSE(applied.has_value()) << c.what;
    EXPECT_EQ(applied.error(), c.error) << c.what;
    EXPECT_EQ(position, c.position) << c.what;
  }
  EXPECT_EQ(fill_error_text(FillError::ZeroQuantity), "a fill needs a quantity of at least 1");
}

TEST(NetPositionPnl, UnrealisedAndTotalAtAPrice) {
  auto short_position = held(-15, "90", "50");
  EXPECT_EQ(position_unrealised_pnl(short_position, dec("85")), dec("75"));
  EXPECT_EQ(position_total_pnl(short_position, dec("85")), dec("125"));
  EXPECT_EQ(position_unrealised_pnl(BrokerPosition{}, dec("85")), dec("0")) << "flat";

  ASSERT_TRUE(position_apply_fill(short_position, Side::Buy, 15, dec("80")).has_value());
  EXPECT_EQ(short_position.net_quantity, 0);
  EXPECT_EQ(short_position.realised_pnl, dec("200"));
}

}  // namespace
}  // namespace zolt::broker
