#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>
#include <zolt/store/instrument_rows.hpp>
#include <zolt/store/instruments.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

using std::chrono::year;
using Day = std::chrono::year_month_day;

constexpr Day kJan30{year{2025}, std::chrono::January, std::chrono::day{30}};
constexpr Day kFeb27{year{2025}, std::chrono::February, std::chrono::day{27}};

broker::Instrument instrument(Exchange exchange, std::string symbol, std::string name,
                              InstrumentKind kind, std::optional<Day> expiry = std::nullopt,
                              std::optional<std::string> strike = std::nullopt,
                              std::string tick = "0.05") {
  broker::Instrument made;
  made.key = {exchange, std::move(symbol)};
  made.broker_token = 1000;
  made.name = std::move(name);
  made.kind = kind;
  made.expiry = expiry;
  if (strike) made.strike = *Decimal::parse(*strike);
  made.lot_size = kind == InstrumentKind::Eq ? 1 : 75;
  made.tick_size = *Decimal::parse(tick);
  return made;
}

std::vector<broker::Instrument> master() {
  using enum InstrumentKind;
  return {
      instrument(Exchange::NSE, "RELIANCE", "RELIANCE INDUSTRIES", Eq),
      instrument(Exchange::NFO, "RELIANCE25FEBFUT", "RELIANCE", Fut, kFeb27),
      instrument(Exchange::NFO, "RELIANCE25JANFUT", "RELIANCE", Fut, kJan30),
      instrument(Exchange::NSE, "NIFTY 50", "NIFTY 50", Eq, {}, {}, "0"),
      instrument(Exchange::BSE, "SENSEX", "SENSEX", Eq, {}, {}, "0.01"),
      instrument(Exchange::NFO, "NIFTY25FEB24500CE", "NIFTY", Ce, kFeb27, "24500"),
      instrument(Exchange::NFO, "NIFTY25JAN24500PE", "NIFTY", Pe, kJan30, "24500"),
      instrument(Exchange::NFO, "NIFTY25JAN24500CE", "NIFTY", Ce, kJan30, "24500"),
      instrument(Exchange::NFO, "NIFTY25JAN24000CE", "NIFTY", Ce, kJan30, "24000.0"),
      instrument(Exchange::NFO, "NIFTY25JANFUT", "NIFTY", Fut, kJan30),
      instrument(Exchange::MCX, "CRUDEOIL25JANFUT", "CRUDEOIL", Fut, kJan30),
      instrument(Exchange::CDS, "USDINR25JANFUT", "USDINR", Fut, kJan30),
      instrument(Exchange::DELTA, "BTCUSD", "BTCUSD", Fut, kJan30),
  };
}

std::vector<std::string> symbols(const std::vector<broker::Instrument>& found) {
  std::vector<std::string> out;
  for (const auto& one : found) out.push_back(one.key.tradingsymbol);
  return out;
}

class InstrumentsIntegration : public testing::StoreIntegrationBase {
 protected:
  void SetUp() override {
    StoreIntegrationBase::SetUp();
    ASSERT_TRUE(call(replace_instruments(*store, "kite", master(), kJan30)).has_value());
    std::vector<broker::Instrument> other = {
        instrument(Exchange::NSE, "RELIANCE", "RELIANCE", InstrumentKind::Eq),
        instrument(Exchange::NSE, "TCS", "TCS", InstrumentKind::Eq)};
    ASSERT_TRUE(call(replace_instruments(*store, "dhan", other, kJan30)).has_value());
  }

  std::vector<std::string> search(std::string query, std::int64_t limit = 500,
                                  std::optional<std::string> category = std::nullopt) {
    auto found =
        call(search_instrument_table(*store, "kite", std::move(query), std::move(category), limit));
    EXPECT_TRUE(found.has_value()) << found.error().text();
    return found ? symbols(*found) : std::vector<std::string>{};
  }
};

TEST_F(InstrumentsIntegration, FindsOneContractOfOneBroker) {
  const auto found =
      call(find_instrument(*store, "kite", InstrumentKey{Exchange::NFO, "NIFTY25JAN24000CE"}));
  ASSERT_TRUE(found.has_value()) << found.error().text();
  EXPECT_EQ(*found, master()[8]);
  EXPECT_EQ((*found)->strike->text(), "24000.0");
  EXPECT_EQ(call(find_instrument(*store, "kite", InstrumentKey{Exchange::NSE, "TCS"})),
            std::nullopt)
      << "another broker's contract";
  EXPECT_EQ(count("SELECT COUNT(*) FROM instrument WHERE broker = 'kite' AND refreshed_on = "
                  "'2025-01-30'"),
            13);
}

TEST_F(InstrumentsIntegration, ListsDerivativesByExpiryStrikeAndKind) {
  struct Case {
    const char* underlying;
    Day from;
    std::vector<std::string> symbols;
  };
  const Case cases[] = {
      {"nifty",
       kJan30,
       {"NIFTY25JANFUT", "NIFTY25JAN24000CE", "NIFTY25JAN24500CE", "NIFTY25JAN24500PE",
        "NIFTY25FEB24500CE"}},
      {"NIFTY", Day{year{2025}, std::chrono::January, std::chrono::day{31}}, {"NIFTY25FEB24500CE"}},
      {"reliance", kJan30, {"RELIANCE25JANFUT", "RELIANCE25FEBFUT"}},
      {"RELIANCE INDUSTRIES", kJan30, {}},
  };
  for (const auto& c : cases) {
    const auto listed =
        call(list_derivative_contracts(*store, "kite", Exchange::NFO, c.underlying, c.from));
    ASSERT_TRUE(listed.has_value()) << listed.error().text();
    EXPECT_EQ(symbols(*listed), c.symbols) << c.underlying;
  }
}

TEST_F(InstrumentsIntegration, RanksExactMatchesThenCategoriesThenExpiry) {
  struct Case {
    const char* query;
    std::vector<std::string> symbols;
  };
  const Case cases[] = {
      // The stock and the futures named RELIANCE are all exact; stocks rank before futures.
      {"reliance", {"RELIANCE", "RELIANCE25JANFUT", "RELIANCE25FEBFUT"}},
      // Options named NIFTY are exact; the index only starts with the text.
      {"nifty",
       {"NIFTY25JANFUT", "NIFTY25JAN24000CE", "NIFTY25JAN24500CE", "NIFTY25JAN24500PE",
        "NIFTY25FEB24500CE", "NIFTY 50"}},
      {"NIFTY 24500 CE", {"NIFTY25JAN24500CE", "NIFTY25FEB24500CE"}},
      {"nifty 24000 call", {"NIFTY25JAN24000CE"}},
      {"nifty put", {"NIFTY25JAN24500PE"}},
      {"nifty 50", {"NIFTY 50"}},
      {"nifty feb", {"NIFTY25FEB24500CE"}},
      {"ce", {}},
      {"24500", {}},
      {"sensex", {"SENSEX"}},
  };
  for (const auto& c : cases) EXPECT_EQ(search(c.query), c.symbols) << c.query;
}

// The search reads its candidates from the upper-cased symbol and name indexes: letter case,
// non-ASCII text and bytes past the prefix must give what the typed filter alone gives.
TEST_F(InstrumentsIntegration, PrefixSearchMatchesAnyLetterCaseLikeTheFilter) {
  using enum InstrumentKind;
  const std::vector<broker::Instrument> mixed = {
      instrument(Exchange::NSE, "Nifty Next 50", "Nifty Next", Eq, {}, {}, "0"),
      instrument(Exchange::NSE, "niftyit", "nifty it", Eq),
      instrument(Exchange::NSE, "ÉLAN", "élan ltd", Eq),
      instrument(Exchange::NSE, "NIFTZ", "NIFTZ", Eq),
      instrument(Exchange::NFO, "NIFTY25JANFUT", "NIFTY", Fut, kJan30),
  };
  ASSERT_TRUE(call(replace_instruments(*store, "mixed", mixed, kJan30)).has_value());
  const auto search_mixed = [&](std::string query) {
    auto found = call(search_instrument_table(*store, "mixed", std::move(query), {}, 500));
    EXPECT_TRUE(found.has_value()) << found.error().text();
    auto listed = found ? symbols(*found) : std::vector<std::string>{};
    std::ranges::sort(listed);
    return listed;
  };
  struct Case {
    const char* query;
    std::vector<std::string> symbols;
  };
  const Case cases[] = {
      {"NIFTY", {"NIFTY25JANFUT", "Nifty Next 50", "niftyit"}},
      {"nifty next", {"Nifty Next 50"}},
      {"nifty fut", {"NIFTY25JANFUT"}},
      {"NIFT", {"NIFTY25JANFUT", "NIFTZ", "Nifty Next 50", "niftyit"}},
      {"ÉLAN", {"ÉLAN"}},
      {"élan", {"ÉLAN"}},  // by its name: only ASCII letters fold, and the name has é
      {"fut nifty", {"NIFTY25JANFUT"}},
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(search_mixed(query), expected) << query;
}

TEST_F(InstrumentsIntegration, FiltersByCategoryAndCountsEachCategory) {
  EXPECT_EQ(search("", 500, "indices"), (std::vector<std::string>{"SENSEX", "NIFTY 50"}));
  EXPECT_EQ(search("%", 500, "crypto"), (std::vector<std::string>{"BTCUSD"}));
  EXPECT_EQ(search("nifty", 500, "stocks"), std::vector<std::string>{});
  const auto counted = call(count_instrument_categories(*store, "kite", "_"));
  ASSERT_TRUE(counted.has_value()) << counted.error().text();
  const std::map<std::string, std::int64_t> counts(counted->begin(), counted->end());
  const std::map<std::string, std::int64_t> expected = {
      {"commodities", 1}, {"crypto", 1},  {"currency", 1}, {"futures", 3},
      {"indices", 2},     {"options", 4}, {"stocks", 1}};
  EXPECT_EQ(counts, expected);
}

TEST_F(InstrumentsIntegration, ClampsTheLimit) {
  struct Case {
    std::int64_t limit;
    std::size_t rows;
  };
  for (const auto [limit, rows] : {Case{0, 1}, Case{-5, 1}, Case{2, 2}, Case{10000, 13}}) {
    EXPECT_EQ(search("", limit).size(), rows) << limit;
  }
}

TEST_F(InstrumentsIntegration, FailsWholeOnARowThatDoesNotDecode) {
  exec("UPDATE instrument SET expiry = '2025-13-01' WHERE tradingsymbol = 'NIFTY25FEB24500CE'");
  const std::string error =
      "stored data is invalid: bad value \"2025-13-01\": invalid date, expected YYYY-MM-DD";
  const auto found =
      call(find_instrument(*store, "kite", InstrumentKey{Exchange::NFO, "NIFTY25FEB24500CE"}));
  ASSERT_FALSE(found.has_value());
  EXPECT_EQ(found.error().text(), error);
  const auto searched = call(search_instrument_table(*store, "kite", "nifty", {}, 10));
  ASSERT_FALSE(searched.has_value()) << "no partial list";
  EXPECT_EQ(searched.error().text(), error);
}

TEST_F(InstrumentsIntegration, ReplacesOneBrokersMasterWhollyOrNotAtAll) {
  std::vector<broker::Instrument> big;
  for (int i = 0; i < 1201; ++i) {
    big.push_back(instrument(Exchange::NSE, "S" + std::to_string(i), "N", InstrumentKind::Eq));
  }
  ASSERT_TRUE(call(replace_instruments(*store, "kite", big, kFeb27)).has_value());
  EXPECT_EQ(count("SELECT COUNT(*) FROM instrument WHERE broker = 'kite' AND refreshed_on = "
                  "'2025-02-27'"),
            1201);
  EXPECT_EQ(count("SELECT COUNT(*) FROM instrument WHERE broker = 'dhan'"), 2);

  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON instrument WHEN NEW.tradingsymbol = 'S700' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const auto failed = call(replace_instruments(*store, "kite", big, kJan30));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().kind(), StoreErrorKind::Db);
  EXPECT_EQ(count("SELECT COUNT(*) FROM instrument WHERE broker = 'kite' AND refreshed_on = "
                  "'2025-02-27'"),
            1201)
      << "the old master stays";
}

class InstrumentRows : public testing::RowDecoding {};

TEST_F(InstrumentRows, DecodesTheTenColumns) {
  const testing::LiteralRow row = {{"exchange", "'nfo'"},
                                   {"tradingsymbol", "'NIFTY25JAN24500CE'"},
                                   {"broker_token", "4294967298"},
                                   {"name", "'NIFTY'"},
                                   {"kind", "'CE'"},
                                   {"expiry", "'2025-01-30'"},
                                   {"strike", "'24500'"},
                                   {"lot_size", "75"},
                                   {"tick_size", "'0.05'"},
                                   {"native", "NULL"}};
  const auto decoded = decode(row, instrument_from_row);
  ASSERT_TRUE(decoded.has_value()) << decoded.error().text();
  auto expected =
      instrument(Exchange::NFO, "NIFTY25JAN24500CE", "NIFTY", InstrumentKind::Ce, kJan30, "24500");
  expected.broker_token = 2;  // the low 32 bits
  EXPECT_EQ(*decoded, expected);
  EXPECT_EQ(decode(row.with("kind", "'ce'"), instrument_from_row).error().text(),
            "stored data is invalid: bad enum value \"ce\": unknown variant `ce`, expected one "
            "of `EQ`, `FUT`, `CE`, `PE`");
  EXPECT_EQ(decode(row.with("tick_size", "'1e-2'"), instrument_from_row)->tick_size.text(), "0.01");
}

}  // namespace
}  // namespace zolt::store
