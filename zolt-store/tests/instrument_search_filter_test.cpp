#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <zolt/store/instrument_rows.hpp>

namespace zolt::store {
namespace {

constexpr const char* kWhole = "(tradingsymbol LIKE ? OR UPPER(name) LIKE ?)";

std::string either(const std::string& words) {
  return std::string("(") + kWhole + " OR (" + words + "))";
}

TEST(InstrumentSearchFilter, TurnsTypedTextIntoAConditionAndItsBinds) {
  struct Case {
    std::string query;
    std::string sql;
    std::vector<std::string> binds;
  };
  const std::string strike = "CAST(strike AS REAL) = CAST(? AS REAL)";
  const Case cases[] = {
      {"  reliance  ", kWhole, {"RELIANCE%", "RELIANCE%"}},
      {"banknifty fut",
       either(std::string(kWhole) + " AND kind = 'FUT'"),
       {"BANKNIFTY FUT%", "BANKNIFTY FUT%", "BANKNIFTY%", "BANKNIFTY%"}},
      {"nifty 24000 ce",
       either(std::string(kWhole) + " AND " + strike + " AND kind = 'CE'"),
       {"NIFTY 24000 CE%", "NIFTY 24000 CE%", "NIFTY%", "NIFTY%", "24000"}},
      {"nifty 24000 pe 28aug",
       either(std::string(kWhole) + " AND " + strike + " AND kind = 'PE' AND tradingsymbol LIKE ?"),
       {"NIFTY 24000 PE 28AUG%", "NIFTY 24000 PE 28AUG%", "NIFTY%", "NIFTY%", "24000", "%28AUG%"}},
      // A first word that is a number is a strike; a later plain word is searched inside symbols.
      {"24000 nifty",
       either(strike + " AND tradingsymbol LIKE ?"),
       {"24000 NIFTY%", "24000 NIFTY%", "24000", "%NIFTY%"}},
      {"call put", either("kind = 'CE' AND kind = 'PE'"), {"CALL PUT%", "CALL PUT%"}},
      {"Nifty Calls Futures Puts",
       either(std::string(kWhole) + " AND kind = 'CE' AND kind = 'FUT' AND kind = 'PE'"),
       {"NIFTY CALLS FUTURES PUTS%", "NIFTY CALLS FUTURES PUTS%", "NIFTY%", "NIFTY%"}},
      // The user's wildcards never reach the SQL.
      {"nifty_50%", kWhole, {"NIFTY50%", "NIFTY50%"}},
      {"", kWhole, {"%", "%"}},
      {" \t%_ ", kWhole, {"%", "%"}},
      {"% %", kWhole, {" %", " %"}},
      // Kind and strike words act only beside other words.
      {"ce", kWhole, {"CE%", "CE%"}},
      {"24500", kWhole, {"24500%", "24500%"}},
      // Unicode white space trims and separates words; other bytes stay as typed.
      {"\u00a0nifty\u3000ce\u2009",
       either(std::string(kWhole) + " AND kind = 'CE'"),
       {"NIFTY\u3000CE%", "NIFTY\u3000CE%", "NIFTY%", "NIFTY%"}},
      {"sbin é",
       either(std::string(kWhole) + " AND tradingsymbol LIKE ?"),
       {"SBIN é%", "SBIN é%", "SBIN%", "SBIN%", "%é%"}},
  };
  for (const auto& [query, sql, binds] : cases) {
    const auto filter = build_instrument_search_filter(query);
    EXPECT_EQ(filter.sql, sql) << query;
    EXPECT_EQ(filter.binds, binds) << query;
    EXPECT_EQ(std::ranges::count(filter.sql, '?'), static_cast<long>(filter.binds.size())) << query;
  }
}

TEST(InstrumentSearchFilter, ReadsNumbersAsFloatingPointText) {
  struct Case {
    const char* word;
    bool strike;
  };
  const Case cases[] = {{"24500", true},     {"-2.5", true},    {"+3", true},   {"1e3", true},
                        {"2.5E-2", true},    {".5", true},      {"5.", true},   {"inf", true},
                        {"-Infinity", true}, {"NaN", true},     {"e5", false},  {"1e", false},
                        {".", false},        {"1.2.3", false},  {"+-1", false}, {"0x10", false},
                        {"infinit", false},  {"24500ce", false}};
  for (const auto& [word, strike] : cases) {
    const auto filter = build_instrument_search_filter(std::string("x ") + word);
    EXPECT_EQ(filter.sql.find("CAST(strike") != std::string::npos, strike) << word;
  }
}

TEST(InstrumentSearchFilter, NamesThePrefixEveryMatchShares) {
  struct Case {
    const char* query;
    std::optional<std::string> prefix;
  };
  const Case cases[] = {
      {"  reliance ", "RELIANCE"},
      {"nifty 24000 ce", "NIFTY"},
      {"nifty_50%", "NIFTY50"},
      {"% %", " "},  // only the blank is left, and it must start the symbol or name
      {"ce nifty", std::nullopt},
      {"24000 nifty", std::nullopt},
      {"", std::nullopt},
      {"%_", std::nullopt},
  };
  for (const auto& [query, prefix] : cases) {
    EXPECT_EQ(instrument_search_prefix(query), prefix) << query;
  }
}

}  // namespace
}  // namespace zolt::store
