#include <gtest/gtest.h>

#include <zolt/strategy/expiry_pick.hpp>
#include <zolt/strategy/strike_pick.hpp>

#include "document_cases.hpp"

namespace zolt::strategy {
namespace {

using testing::expect_rewritten;
using testing::refusal;
using testing::rewritten;

TEST(StrikePick, EveryVariantReadsAndWritesTypeFirstWithDecimalsAsStrings) {
  expect_rewritten<StrikePick>({
      {R"({"type":"atm","steps":-2})", R"({"type":"atm","steps":-2})"},
      {R"({"steps":50,"type":"atm"})", R"({"type":"atm","steps":50})"},
      {R"({"type":"nearest_premium","premium":50.50})",
       R"({"type":"nearest_premium","premium":"50.5"})"},
      {R"({"type":"nearest_premium","premium":"50.50"})",
       R"({"type":"nearest_premium","premium":"50.50"})"},
      {R"({"type":"delta","delta":-0.3,"premium":"9"})", R"({"type":"delta","delta":"-0.3"})"},
      {R"({"type":"premium_range","max":150,"min":"100.0"})",
       R"({"type":"premium_range","min":"100.0","max":"150"})"},
      {R"({"type":"premium_range","min":"200","max":"100"})",
       R"({"type":"premium_range","min":"200","max":"100"})"},
      {R"({"type":"percent_of_atm","pct":"1e2"})", R"({"type":"percent_of_atm","pct":"100"})"},
      {R"({"type":"straddle_width","multiple":0.1})",
       R"({"type":"straddle_width","multiple":"0.1"})"},
      {R"({"type":"premium_at_least","premium":"0.10"})",
       R"({"type":"premium_at_least","premium":"0.10"})"},
      {R"({"type":"premium_at_most","premium":80})",
       R"({"type":"premium_at_most","premium":"80"})"},
      {R"({"type":"strike","strike":"22500.50"})", R"({"type":"strike","strike":"22500.50"})"},
  });
}

TEST(StrikePick, RefusesWithTheReadersSentences) {
  expect_rewritten<StrikePick>({
      {R"({"steps":1})", "missing field `type`"},
      {R"({"type":"atm","type":"atm","steps":1})", "duplicate field `type`"},
      {R"({"type":"ATM","steps":1})",
       "unknown variant `ATM`, expected one of `atm`, `nearest_premium`, `delta`, "
       "`premium_range`, `percent_of_atm`, `straddle_width`, `premium_at_least`, "
       "`premium_at_most`, `strike`"},
      {R"({"type":"atm"})", "missing field `steps`"},
      {R"({"type":"nearest_premium","premium":"1","premium":"2"})", "duplicate field `premium`"},
      {R"({"type":"premium_range","min":"1"})", "missing field `max`"},
      {R"({"type":"atm","steps":2.0})", "invalid type: floating point `2.0`, expected i32"},
      {R"({"type":"atm","steps":1.5})", "invalid type: floating point `1.5`, expected i32"},
      {R"({"type":"atm","steps":"2"})", "invalid type: string \"2\", expected i32"},
      {R"({"type":"atm","steps":3000000000})", "invalid value: integer `3000000000`, expected i32"},
      {R"({"type":"strike","strike":null})",
       "invalid type: null, expected a Decimal type representing a fixed-point number"},
      {R"({"type":7})", "invalid type: integer `7`, expected variant identifier"},
      {R"("atm")", "invalid type: string \"atm\", expected internally tagged enum StrikePick"},
      {"null", "invalid type: null, expected internally tagged enum StrikePick"},
  });
}

TEST(StrikePick, MessageFormNamesTheVariantAndItsMembers) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  for (const auto& c : std::initializer_list<Case>{
           {R"({"type":"atm","steps":-3})", "Atm { steps: -3 }"},
           {R"({"type":"strike","strike":"22500.50"})", "Strike { strike: 22500.50 }"},
           {R"({"type":"strike","strike":22500.50})", "Strike { strike: 22500.5 }"},
           {R"({"type":"premium_range","min":100,"max":150})",
            "PremiumRange { min: 100, max: 150 }"},
           {R"({"type":"premium_at_most","premium":"80"})", "PremiumAtMost { premium: 80 }"},
       }) {
    const auto pick = json::decode<StrikePick>(c.text);
    ASSERT_TRUE(pick) << c.text;
    EXPECT_EQ(strike_pick_text(*pick), c.want);
  }
}

TEST(ExpiryPick, ReadsTheFourTextsAndNamesThemInMessages) {
  EXPECT_EQ(rewritten<ExpiryPick>(R"("next_monthly")"), R"("next_monthly")");
  EXPECT_EQ(expiry_pick_name(*json::decode<ExpiryPick>(R"("next_monthly")")), "NextMonthly");
  EXPECT_EQ(expiry_pick_name(ExpiryPick::Next), "Next");
  EXPECT_EQ(refusal<ExpiryPick>(R"("weekly")"),
            "unknown variant `weekly`, expected one of `nearest`, `next`, `monthly`, "
            "`next_monthly` at line 1 column 8");
}

}  // namespace
}  // namespace zolt::strategy
