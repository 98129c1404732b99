#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include <zolt/broker/instrument_index.hpp>

namespace zolt::broker {
namespace {

using namespace std::chrono;
using Kind = InstrumentKind;

Decimal dec(const char* text) { return *Decimal::parse(text); }

RawInstrument row(const char* name, Kind kind, std::optional<year_month_day> expiry = {},
                  const char* strike = nullptr, Exchange exchange = Exchange::NFO) {
  RawInstrument raw;
  raw.exchange = exchange;
  raw.name = name;
  raw.kind = kind;
  raw.expiry = expiry;
  if (strike) raw.strike = dec(strike);
  raw.lot_size = 75;
  raw.tick_size = dec("0.05");
  return raw;
}

std::vector<std::string> symbols(std::vector<RawInstrument> rows) {
  std::vector<std::string> out;
  for (const auto& instrument : index_instruments(std::move(rows))) {
    out.push_back(instrument.key.tradingsymbol);
  }
  return out;
}

TEST(IndexInstruments, SymbolsOfFuturesMonthlyAndWeeklyOptions) {
  EXPECT_EQ(symbols({
                row("NIFTY", Kind::Fut, 2025y / 1 / 30),
                row("NIFTY", Kind::Ce, 2025y / 1 / 30, "24000"),
                row("NIFTY", Kind::Pe, 2025y / 1 / 9, "23500.50"),
                row("NIFTY", Kind::Ce, 2024y / 10 / 3, "25000"),
                row("NIFTY", Kind::Ce, 2024y / 10 / 31, "25000"),
                row("NIFTY", Kind::Pe, 2024y / 11 / 7, "24000"),
                row("NIFTY", Kind::Pe, 2024y / 11 / 28, "24000"),
                row("NIFTY", Kind::Ce, 2024y / 12 / 5, "24000"),
                row("NIFTY", Kind::Pe, 2024y / 12 / 26, "24000"),
                row("nifty", Kind::Ce, 2025y / 1 / 30),
                row("SENSEX", Kind::Ce, 2009y / 3 / 5, "17000"),
                row("SENSEX", Kind::Ce, 2009y / 3 / 26, "17000"),
                row("SENSEX", Kind::Fut, 2030y / 9 / 26),
            }),
            (std::vector<std::string>{"NIFTY25JANFUT", "NIFTY25JAN24000CE", "NIFTY2510923500.5PE",
                                      "NIFTY24O0325000CE", "NIFTY24OCT25000CE", "NIFTY24N0724000PE",
                                      "NIFTY24NOV24000PE", "NIFTY24D0524000CE", "NIFTY24DEC24000PE",
                                      "NIFTY25JANCE", "SENSEX0930517000CE", "SENSEX09MAR17000CE",
                                      "SENSEX30SEPFUT"}));
}

TEST(IndexInstruments, MonthlyIsTheLastOptionExpiryOfTheMonthPerNameAndExchange) {
  struct Case {
    const char* what;
    std::vector<RawInstrument> rows;
    std::vector<std::string> want;
  };
  for (const auto& [what, rows, want] : std::initializer_list<Case>{
           {"a later future does not count",
            {row("NIFTY", Kind::Fut, 2025y / 1 / 30), row("NIFTY", Kind::Ce, 2025y / 1 / 23, "1")},
            {"NIFTY25JANFUT", "NIFTY25JAN1CE"}},
           {"a later call makes the puts weekly",
            {row("NIFTY", Kind::Pe, 2025y / 1 / 23, "1"),
             row("NIFTY", Kind::Ce, 2025y / 1 / 30, "1"),
             row("NIFTY", Kind::Pe, 2025y / 1 / 30, "1")},
            {"NIFTY251231PE", "NIFTY25JAN1CE", "NIFTY25JAN1PE"}},
           {"exchanges apart",
            {row("SENSEX", Kind::Ce, 2025y / 1 / 28, "1", Exchange::BFO),
             row("SENSEX", Kind::Ce, 2025y / 1 / 21, "1", Exchange::NFO),
             row("SENSEX", Kind::Ce, 2025y / 1 / 21, "1", Exchange::BFO)},
            {"SENSEX25JAN1CE", "SENSEX25JAN1CE", "SENSEX251211CE"}},
           {"a name in another case groups together",
            {row("Nifty", Kind::Ce, 2025y / 1 / 23, "1"),
             row("NIFTY", Kind::Ce, 2025y / 1 / 30, "1")},
            {"NIFTY251231CE", "NIFTY25JAN1CE"}},
           {"a trailing blank groups apart but is trimmed from the symbol",
            {row("NIFTY ", Kind::Ce, 2025y / 1 / 23, "1"),
             row("NIFTY", Kind::Ce, 2025y / 1 / 30, "2")},
            {"NIFTY25JAN1CE", "NIFTY25JAN2CE"}},
           {"months apart",
            {row("NIFTY", Kind::Ce, 2025y / 1 / 30, "1"),
             row("NIFTY", Kind::Ce, 2025y / 2 / 6, "1"),
             row("NIFTY", Kind::Ce, 2025y / 2 / 27, "1")},
            {"NIFTY25JAN1CE", "NIFTY252061CE", "NIFTY25FEB1CE"}},
       }) {
    EXPECT_EQ(symbols(rows), want) << what;
  }
}

TEST(IndexInstruments, EquityRuleAndNames) {
  struct Case {
    const char* name;
    Kind kind;
    Exchange exchange;
    const char* key;
    const char* want_name;
  };
  for (const auto& [name, kind, exchange, key, want_name] : std::initializer_list<Case>{
           {"sbin-eq", Kind::Eq, Exchange::NSE, "NSE:SBIN", "SBIN"},
           {"SBIN", Kind::Eq, Exchange::NSE, "NSE:SBIN", "SBIN"},
           {"-EQ", Kind::Eq, Exchange::NSE, "NSE:", ""},
           {"EQ", Kind::Eq, Exchange::NSE, "NSE:EQ", "EQ"},
           {"NIFTY 50", Kind::Eq, Exchange::NSE, "NSE:NIFTY 50", "NIFTY 50"},
           {" Nifty Bank ", Kind::Eq, Exchange::NSE, "NSE:NIFTY BANK", " NIFTY BANK "},
           {"sbin-eq ", Kind::Eq, Exchange::BSE, "BSE:SBIN", "SBIN-EQ "},
           {"", Kind::Eq, Exchange::NSE, "NSE:", ""},
           {"crudeoil", Kind::Fut, Exchange::MCX, "MCX:CRUDEOIL", "CRUDEOIL"},
           {"tcs-eq", Kind::Ce, Exchange::NFO, "NFO:TCS", "TCS"},
           {"tcs", Kind::Pe, Exchange::NFO, "NFO:TCS", "TCS"},
       }) {
    const auto instruments = index_instruments({row(name, kind, std::nullopt, "100", exchange)});
    ASSERT_EQ(instruments.size(), 1u) << name;
    EXPECT_EQ(instruments[0].key.text(), key) << name;
    EXPECT_EQ(instruments[0].name, want_name) << name;
  }
}

TEST(IndexInstruments, StrikesAreNormalisedInTheSymbolOnly) {
  struct Case {
    const char* strike;
    const char* symbol;
  };
  for (const auto& [strike, symbol] : std::initializer_list<Case>{
           {"24000", "NIFTY25JAN24000CE"},
           {"24000.00", "NIFTY25JAN24000CE"},
           {"24000.000", "NIFTY25JAN24000CE"},
           {"22.50", "NIFTY25JAN22.5CE"},
           {"0.00", "NIFTY25JAN0CE"},
           {"0.0025", "NIFTY25JAN0.0025CE"},
           {"1000000000000", "NIFTY25JAN1000000000000CE"},
       }) {
    const auto instruments = index_instruments({row("NIFTY", Kind::Ce, 2025y / 1 / 30, strike)});
    ASSERT_EQ(instruments.size(), 1u);
    EXPECT_EQ(instruments[0].key.tradingsymbol, symbol);
    EXPECT_EQ(instruments[0].strike->text(), strike);
  }
}

TEST(IndexInstruments, KeepsTheFirstRowOfAKeyAndCarriesTheRowOver) {
  auto first = row("SBIN", Kind::Eq, std::nullopt, nullptr, Exchange::NSE);
  first.broker_token = 3045;
  first.lot_size = 0;
  first.native = R"({"segment":"EQ"})";
  auto again = row("sbin-eq", Kind::Eq, std::nullopt, nullptr, Exchange::NSE);
  again.broker_token = 9999;
  auto on_bse = row("SBIN", Kind::Eq, std::nullopt, nullptr, Exchange::BSE);
  on_bse.broker_token = 500112;
  auto option = row("NIFTY", Kind::Ce, 2025y / 1 / 30, "24000.00");
  option.broker_token = 41000;

  const auto instruments = index_instruments({first, again, on_bse, option});
  ASSERT_EQ(instruments.size(), 3u);
  EXPECT_EQ(instruments[0], (Instrument{{Exchange::NSE, "SBIN"},
                                        3045,
                                        "SBIN",
                                        Kind::Eq,
                                        std::nullopt,
                                        std::nullopt,
                                        1,
                                        dec("0.05"),
                                        R"({"segment":"EQ"})"}));
  EXPECT_EQ(instruments[1].key.text(), "BSE:SBIN");
  EXPECT_EQ(instruments[1].broker_token, 500112u);
  EXPECT_EQ(instruments[1].lot_size, 75u);
  EXPECT_EQ(instruments[2], (Instrument{{Exchange::NFO, "NIFTY25JAN24000CE"},
                                        41000,
                                        "NIFTY",
                                        Kind::Ce,
                                        2025y / 1 / 30,
                                        dec("24000.00"),
                                        75,
                                        dec("0.05"),
                                        std::nullopt}));
  EXPECT_TRUE(index_instruments({}).empty());
}

}  // namespace
}  // namespace zolt::broker
