#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <zolt/store/position_fill.hpp>

namespace zolt::store {
namespace {

Decimal dec(std::string_view text) { return *Decimal::parse(text); }

std::optional<std::string> text_of(const std::optional<Decimal>& value) {
  if (!value) return std::nullopt;
  return value->text();
}

constexpr UtcTime kStart = std::chrono::sys_days{std::chrono::year{2025} / 3 / 5};
// The time of the fill with that index.
UtcTime at(int fill) { return kStart + std::chrono::minutes(fill); }

Position flat() {
  return position_new("s1", InstrumentKey{Exchange::NFO, "NIFTY25MARFUT"}, TradingMode::Paper,
                      Product::Nrml, kStart);
}

TEST(PositionFill, AppliesFillsRoundTripByRoundTrip) {
  struct Fill {
    Side side;
    std::uint32_t quantity;
    const char* price;
  };
  struct Case {
    const char* name;
    std::vector<Fill> fills;
    std::int64_t net;
    const char* average;
    const char* realised;
    std::optional<std::string> exit_price;
    std::int64_t exit_quantity;
    std::optional<std::string> entry;
    std::optional<int> opened;  // index of the fill that opened the round trip
    std::optional<int> closed;
  };
  const auto b = Side::Buy;
  const auto s = Side::Sell;
  const Case cases[] = {
      {"partial reduce", {{b, 10, "100"}, {s, 4, "110"}}, 6, "100", "40", "110", 4, "100", 0, {}},
      {"close",
       {{b, 10, "100"}, {s, 4, "110"}, {s, 6, "120"}},
       0,
       "0",
       "160",
       "116",
       10,
       "100",
       0,
       2},
      {"new round trip after a close",
       {{b, 10, "100"}, {s, 4, "110"}, {s, 6, "120"}, {b, 5, "105"}},
       5,
       "105",
       "160",
       {},
       0,
       "105",
       3,
       {}},
      {"reverse keeps the fill price as written",
       {{s, 5, "200"}, {b, 8, "190.00"}},
       3,
       "190.00",
       "50.00",
       {},
       0,
       "190.00",
       1,
       {}},
      {"add", {{b, 3, "100"}, {b, 1, "101"}}, 4, "100.25", "0", {}, 0, "100.25", 0, {}},
      {"open from flat strips the price",
       {{b, 10, "101.50"}},
       10,
       "101.5",
       "0",
       {},
       0,
       "101.5",
       0,
       {}},
      {"short partial cover",
       {{s, 10, "50"}, {b, 4, "45.5"}},
       -6,
       "50",
       "18.0",
       "45.5",
       4,
       "50",
       0,
       {}},
  };
  for (const auto& c : cases) {
    auto position = flat();
    for (std::size_t i = 0; i < c.fills.size(); ++i) {
      const auto& fill = c.fills[i];
      ASSERT_TRUE(position_row_apply_fill(position, fill.side, fill.quantity, dec(fill.price),
                                          at(static_cast<int>(i)))
                      .has_value())
          << c.name;
    }
    const auto& net = position.position;
    EXPECT_EQ(net.net_quantity, c.net) << c.name;
    EXPECT_EQ(net.average_price.text(), c.average) << c.name;
    EXPECT_EQ(net.realised_pnl.text(), c.realised) << c.name;
    EXPECT_EQ(text_of(position.exit_price), c.exit_price) << c.name;
    EXPECT_EQ(position.exit_quantity, c.exit_quantity) << c.name;
    EXPECT_EQ(text_of(position.entry_price), c.entry) << c.name;
    EXPECT_EQ(position.opened_at, c.opened ? std::optional(at(*c.opened)) : std::nullopt) << c.name;
    EXPECT_EQ(position.closed_at, c.closed ? std::optional(at(*c.closed)) : std::nullopt) << c.name;
    EXPECT_EQ(position.updated_at, kStart) << c.name << ": the caller stamps the write";
  }
}

TEST(PositionFill, RefusesWhatItCannotComputeAndChangesNothing) {
  const Decimal most = dec("79228162514264337593543950335");
  struct Case {
    const char* name;
    Position position;
    Side side;
    std::uint32_t quantity;
    Decimal price;
    FillError error;
  };
  auto held = flat();
  held.position.net_quantity = 5;
  held.position.average_price = dec("100");
  auto exits_full = held;
  exits_full.exit_price = dec("100");
  exits_full.exit_quantity = std::numeric_limits<std::int64_t>::max();
  auto exit_at_most = held;
  exit_at_most.exit_price = most;
  exit_at_most.exit_quantity = 1;
  const Case cases[] = {
      {"a fill of no units on a flat position", flat(), Side::Buy, 0, dec("100"),
       FillError::ZeroQuantity},
      {"a fill of no units on a held position", held, Side::Sell, 0, dec("100"),
       FillError::ZeroQuantity},
      {"an exit quantity beyond 64 bits", exits_full, Side::Sell, 1, dec("100"),
       FillError::OutOfRange},
      {"an exit price beyond the decimal range", exit_at_most, Side::Sell, 1, most,
       FillError::OutOfRange},
  };
  for (const auto& c : cases) {
    auto position = c.position;
    const auto applied = position_row_apply_fill(position, c.side, c.quantity, c.price, at(9));
    ASSERT_FALSE(applied.has_value()) << c.name;
    EXPECT_EQ(applied.error(), c.error) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
  }
}

}  // namespace
}  // namespace zolt::store
