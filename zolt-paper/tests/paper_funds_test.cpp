#include <gtest/gtest.h>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using namespace testing;

using PaperFundsOfTheBook = PaperFixture;

TEST_F(PaperFundsOfTheBook, CapitalRealisedUsedAndAvailable) {
  EXPECT_EQ(funds(), (PaperFunds{dec("10000000"), dec("0"), dec("0"), dec("10000000")}))
      << "an empty book";
  broker->paper_load_positions({held(kTcs, 0, "0", "1200")});
  EXPECT_EQ(funds(), (PaperFunds{dec("10000000"), dec("1200"), dec("0"), dec("10001200")}))
      << "a flat position with realised P&L";
  broker->paper_load_positions({held(kInfy, 12000, "1000", "0", Product::Cnc)});
  EXPECT_EQ(funds(), (PaperFunds{dec("10000000"), dec("1200"), dec("12000000"), dec("-1998800")}))
      << "more used than capital";
}

TEST_F(PaperFundsOfTheBook, ExposuresOfPositionsAndWorkingOrders) {
  broker->paper_load_positions({held(kInfy, 50, "1000", "7"), held(kTcs, -5, "3000")});
  price(kTcs, "3100");
  const auto limit = placed(order(kInfy, Side::Sell, 80, OrderType::Limit, dec("2000")));
  placed(order(kInfy, Side::Buy, 3, OrderType::SlM, std::nullopt, dec("2100")));
  placed(order(kInfy, Side::Sell, 4));  // no price anywhere
  placed(order(kTcs, Side::Buy, 2, OrderType::Sl, dec("3200"), dec("3150")));

  const PaperExposure extra{kNiftyFut, dec("1"), 9, 0, Side::Sell, Product::Nrml};
  auto book = broker->paper_exposures(extra);
  EXPECT_EQ(book.realised, dec("7"));
  std::sort(book.exposures.begin(), book.exposures.end() - 1, [](const auto& a, const auto& b) {
    return std::tie(a.key, a.quantity) < std::tie(b.key, b.quantity);
  });
  const std::vector<PaperExposure> want = {
      {kInfy, dec("2100"), 3, 0, Side::Buy, Product::Mis},
      {kInfy, dec("0"), 4, 4, Side::Sell, Product::Mis},
      {kInfy, dec("1000"), 50, 0, Side::Buy, Product::Mis},
      {kInfy, dec("2000"), 80, 50, Side::Sell, Product::Mis},
      {kTcs, dec("3200"), 2, 2, Side::Buy, Product::Mis},
      {kTcs, dec("3100"), 5, 0, Side::Sell, Product::Mis},
      extra,
  };
  EXPECT_EQ(book.exposures, want);
  // 1000 x 50, 2000 x 30, 2100 x 3, 3100 x 5 at 20 %, the closing and unpriced parts free.
  EXPECT_EQ(funds().used, dec("26360"));
  run(broker->cancel(limit)).value();
  EXPECT_EQ(funds().used, dec("14360"));
}

class PaperSpanMargin : public PaperFixture {
 protected:
  PaperSpanMargin() {
    broker->paper_set_span_data(span);
    instruments->add(instrument(kNiftyFut, "0.05", InstrumentKind::Fut));
    instruments->add(instrument(kNiftyCall, "0.05", InstrumentKind::Ce, dec("24000")));
    install_instruments();
  }

  std::shared_ptr<FakeSpan> span = std::make_shared<FakeSpan>(dec("1000"));
};

TEST_F(PaperSpanMargin, DerivativesBySpanWithThePremiumOfLongOptionsTheRestByPercentage) {
  broker->paper_load_positions({held(kNiftyFut, -75, "24000", "0", Product::Nrml),
                                held(kNiftyCall, 50, "100", "0", Product::Nrml),
                                held(kInfy, 10, "1500")});
  price(kNiftyCall, "120");
  // SPAN: 1000 x (75 + 50); premium 120 x 50; INFY 1500 x 10 at 20 %.
  EXPECT_EQ(funds().used, dec("125000") + dec("6000") + dec("3000"));
  ASSERT_EQ(span->asked.size(), 1u);
  ASSERT_EQ(span->asked[0].size(), 2u);
  EXPECT_EQ(span->asked[0][0].instrument.key, kNiftyCall) << "legs in key order";
  EXPECT_EQ(span->asked[0][0].net_quantity, 50);
  EXPECT_EQ(span->asked[0][1].instrument.key, kNiftyFut);
  EXPECT_EQ(span->asked[0][1].net_quantity, -75);
}

TEST_F(PaperSpanMargin, AGroupThatNetsToZeroBlocksNothing) {
  broker->paper_load_positions({held(kNiftyFut, 50, "24000", "0", Product::Nrml)});
  placed(order(kNiftyFut, Side::Sell, 50, OrderType::Limit, dec("25000")));
  span->asked.clear();
  EXPECT_EQ(funds().used, dec("0"));
  EXPECT_TRUE(span->asked.empty()) << "no legs: SPAN is not asked";
}

TEST_F(PaperSpanMargin, FallsBackToPercentagesForTheWholeBook) {
  broker->paper_load_positions({held(kNiftyFut, 75, "24000", "0", Product::Nrml)});
  const Decimal by_span = dec("75000");
  const Decimal by_percentage = dec("270000");  // 24000 x 75 at 15 %
  EXPECT_EQ(funds().used, by_span);

  span->unpriced = true;
  EXPECT_EQ(funds().used, by_percentage) << "SPAN cannot price the legs";
  span->unpriced = false;

  broker->paper_set_instrument_source(nullptr);
  EXPECT_EQ(funds().used, by_percentage) << "no instrument source";
  install_instruments();

  const InstrumentKey unknown{Exchange::NFO, "BANKNIFTY24DECFUT"};
  broker->paper_load_positions({held(unknown, 15, "50000", "0", Product::Nrml)});
  EXPECT_EQ(funds().used, by_percentage + dec("112500")) << "a contract missing from the master";
}

}  // namespace
}  // namespace zolt::paper
