#include <gtest/gtest.h>

#include <initializer_list>
#include <zolt/broker/market_protection.hpp>
#include <zolt/broker/tick_rounding.hpp>

namespace zolt::broker {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

Instrument instrument(InstrumentKind kind, const char* tick) {
  Instrument instrument;
  instrument.kind = kind;
  instrument.tick_size = dec(tick);
  return instrument;
}

TEST(RoundToTick, NearestMultipleHalvesToEvenWithoutTrailingZeros) {
  struct Case {
    const char* price;
    const char* tick;
    const char* want;
  };
  for (const auto& [price, tick, want] : std::initializer_list<Case>{
           {"101.52", "0.05", "101.5"},
           {"101.525", "0.05", "101.5"},
           {"101.575", "0.05", "101.6"},
           {"100", "0.05", "100"},
           {"100.00", "0.05", "100"},
           {"101.52", "0", "101.52"},
           {"101.520", "0", "101.520"},  // a zero tick leaves it as it is, not even normalised
           {"99.999", "1", "100"},
           {"-10.03", "0.05", "-10.05"},
       }) {
    EXPECT_EQ(round_to_tick(dec(price), instrument(InstrumentKind::Eq, tick)).text(), want)
        << price << " on " << tick;
  }
}

TEST(MarketProtectionPrice, BandAroundTheLastPriceKeptOnTheTickGrid) {
  const auto standard = standard_market_protection();
  const std::pair percentages{standard.option_pct, standard.other_pct};
  struct Case {
    InstrumentKind kind;
    const char* tick;
    const char* ltp;
    const char* buy;
    const char* sell;
  };
  for (const auto& [kind, tick, ltp, buy, sell] : std::initializer_list<Case>{
           {InstrumentKind::Eq, "0.05", "100", "100.5", "99.5"},
           {InstrumentKind::Ce, "0.05", "10", "10.3", "9.7"},
           {InstrumentKind::Pe, "0.05", "0.50", "0.6", "0.4"},         // the two-tick minimum
           {InstrumentKind::Eq, "0.1", "10.05", "10.2", "9.8"},        // 10.25 and 9.85 to even
           {InstrumentKind::Ce, "0.05", "0.05", "0.15", "0.05"},       // never below one tick
           {InstrumentKind::Fut, "0", "123.4", "124.017", "122.783"},  // no grid at all
       }) {
    const auto item = instrument(kind, tick);
    EXPECT_EQ(market_protection_price(percentages, item, Side::Buy, dec(ltp)).text(), buy) << ltp;
    EXPECT_EQ(market_protection_price(percentages, item, Side::Sell, dec(ltp)).text(), sell) << ltp;
  }
  EXPECT_EQ(standard.max_age, std::chrono::seconds(60));
}

}  // namespace
}  // namespace zolt::broker
