#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <zolt/broker/symbology.hpp>

namespace zolt::broker {
namespace {

TEST(CanonicalIndexName, AliasesOrTrimmedUpperCase) {
  for (const auto& [text, want] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Nifty 50", "NIFTY 50"},
           {"nifty", "NIFTY 50"},
           {"Bank Nifty", "NIFTY BANK"},
           {"BANK-NIFTY", "NIFTY BANK"},
           {"NIFTYBANK", "NIFTY BANK"},
           {"Nifty Financial Services", "NIFTY FIN SERVICE"},
           {"NIFTY MIDCAP SELECT", "NIFTY MID SELECT"},
           {"Nifty Next 50", "NIFTY NEXT 50"},
           {"India VIX", "INDIA VIX"},
           {"BSE SENSEX", "SENSEX"},
           {"SENSEX 50", "SENSEX50"},
           {"bse_bankex", "BANKEX"},
           {"S&P BSE SENSEX", "S&P BSE SENSEX"},
           {"NIFTY IT", "NIFTY IT"},
           {"NIFTY 50 FUT", "NIFTY 50 FUT"},
           {"  reliance\t", "RELIANCE"},
           {"tata  motors", "TATA  MOTORS"},
           {"NIFTY\u00a050", "NIFTY 50"},
           {"\u00a0nifty bank\u2003", "NIFTY BANK"},
           {"\u00a0infy\u00a0", "INFY"},
           {"caf\u00e9", "CAF\u00e9"},
           {"", ""},
           {" \t ", ""},
       }) {
    EXPECT_EQ(canonical_index_name(text), want) << text;
  }
}

TEST(IsIndexName, OnlyTheNineIndices) {
  for (const char* text : {"nifty", "Bank Nifty", "FINNIFTY", "MIDCPNIFTY", "NIFTYNXT50",
                           "INDIAVIX", "BSEBANKEX", "SENSEX 50", " NIFTY 50 "}) {
    EXPECT_TRUE(is_index_name(text)) << text;
  }
  for (const char* text : {"NIFTY IT", "S&P BSE SENSEX", "NIFTY 50 FUT", "RELIANCE", "", "  "}) {
    EXPECT_FALSE(is_index_name(text)) << text;
  }
}

}  // namespace
}  // namespace zolt::broker
