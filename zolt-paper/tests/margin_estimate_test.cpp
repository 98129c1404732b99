#include <gtest/gtest.h>

#include <zolt/paper/margin_estimate.hpp>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using testing::dec;

TEST(PaperMarginEstimate, RulesByExchangeSymbolProductAndSide) {
  struct Case {
    Exchange exchange;
    const char* symbol;
    Product product;
    Side side;
    std::uint32_t quantity;
    const char* price;
    std::optional<Decimal> strike;
    const char* want;
  };
  const auto none = std::nullopt;
  const std::vector<Case> cases = {
      {Exchange::NSE, "INFY", Product::Cnc, Side::Buy, 10, "1500", none, "15000"},
      {Exchange::NSE, "INFY", Product::Mis, Side::Buy, 10, "1500", none, "3000"},
      {Exchange::BSE, "INFY", Product::Nrml, Side::Sell, 10, "1500", none, "15000"},
      {Exchange::NFO, "NIFTY24DECFUT", Product::Nrml, Side::Buy, 75, "24000", none, "270000"},
      {Exchange::NFO, "NIFTY24DECFUT", Product::Mis, Side::Sell, 75, "24000", none, "270000"},
      {Exchange::MCX, "CRUDEOIL24DECFUT", Product::Nrml, Side::Buy, 100, "6000", none, "60000"},
      {Exchange::NFO, "NIFTY24DEC24000CE", Product::Nrml, Side::Buy, 75, "120", none, "9000"},
      {Exchange::NFO, "NIFTY24DEC24000CE", Product::Nrml, Side::Sell, 75, "120", none, "270000"},
      {Exchange::NFO, "NIFTY24DEC24000CE", Product::Nrml, Side::Sell, 75, "120", dec("23500"),
       "264375"},
      {Exchange::NFO, "NIFTY2412624000PE", Product::Nrml, Side::Sell, 75, "80", none, "6000"},
      {Exchange::NFO, "NIFTY24DEC24000PE", Product::Nrml, Side::Sell, 75, "4000", none, "300000"},
      {Exchange::MCX, "CRUDEOIL24DEC6000CE", Product::Nrml, Side::Sell, 100, "50", none, "60000"},
      {Exchange::NFO, "BANKNIFTY24DEC51500.5PE", Product::Nrml, Side::Sell, 2, "1", none,
       "15450.15"},
      {Exchange::NFO, "X24DEC1.2.3CE", Product::Nrml, Side::Sell, 10, "5", none, "50"},
      {Exchange::NFO, "24000CE", Product::Nrml, Side::Sell, 10, "5", none, "50"},
      {Exchange::NFO, "CE", Product::Nrml, Side::Sell, 10, "5", none, "50"},
      {Exchange::NFO, "nifty24dec24000ce", Product::Mis, Side::Sell, 10, "5", none, "10"},
      {Exchange::NFO, "X", Product::Mis, Side::Buy, 10, "5", none, "10"},
      {Exchange::NFO, "X", Product::Nrml, Side::Buy, 10, "5", none, "50"},
      {Exchange::DELTA, "BTCUSD", Product::Mis, Side::Buy, 2, "60000", none, "24000"},
      {Exchange::DELTA, "BTCUSD", Product::Nrml, Side::Buy, 2, "60000", none, "120000"},
      {Exchange::NFO, "NIFTY24DECFUT", Product::Nrml, Side::Buy, 0, "24000", none, "0"},
  };
  for (const auto& c : cases) {
    const InstrumentKey key{c.exchange, c.symbol};
    EXPECT_EQ(paper_margin_estimate(PaperAccount{}, key, c.product, c.side, c.quantity,
                                    dec(c.price), c.strike),
              dec(c.want))
        << key.text() << " " << c.quantity << " at " << c.price;
  }
}

TEST(PaperMarginEstimate, UsesTheAccountsPercentages) {
  PaperAccount account;
  account.cash_margin_pct = dec("12.5");
  account.fno_margin_pct = dec("30");
  account.mcx_margin_pct = dec("5");
  const auto estimate = [&](InstrumentKey key) {
    return paper_margin_estimate(account, key, Product::Mis, Side::Buy, 10, dec("100"),
                                 std::nullopt);
  };
  EXPECT_EQ(estimate(testing::kInfy), dec("125"));
  EXPECT_EQ(estimate({Exchange::NFO, "NIFTY24DECFUT"}), dec("300"));
  EXPECT_EQ(estimate({Exchange::MCX, "GOLD24DECFUT"}), dec("50"));
}

}  // namespace
}  // namespace zolt::paper
