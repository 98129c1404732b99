#include <gtest/gtest.h>

#include <zolt/strategy/clock_action.hpp>
#include <zolt/strategy/entry_trigger.hpp>
#include <zolt/strategy/slicing.hpp>

#include "document_cases.hpp"

namespace zolt::strategy {
namespace {

using testing::expect_rewritten;
using testing::rewritten;

TEST(TimedEntry, DefaultsToWeekdaysAndWritesEveryMember) {
  expect_rewritten<TimedEntry>({
      {R"({"at":"09:20","action":"buy","symbol":"NIFTY"})",
       R"({"at":"09:20:00","action":"buy","symbol":"NIFTY","exchange":null,)"
       R"("weekdays":[1,2,3,4,5]})"},
      {R"({"weekdays":[6,7],"exchange":"NSE","symbol":"SBIN","action":"exit_all",)"
       R"("at":"15:10:30.5"})",
       R"({"at":"15:10:30.500","action":"exit_all","symbol":"SBIN","exchange":"NSE",)"
       R"("weekdays":[6,7]})"},
      {R"({"at":"09:20","action":"test","symbol":"X","weekdays":[]})",
       R"({"at":"09:20:00","action":"test","symbol":"X","exchange":null,"weekdays":[]})"},
      {R"({"at":"09:20","action":"sell","symbol":"X","weekdays":[0,255]})",
       R"({"at":"09:20:00","action":"sell","symbol":"X","exchange":null,"weekdays":[0,255]})"},
      {R"({"at":"09:20","action":"buy","symbol":"X","weekdays":null})",
       "invalid type: null, expected a sequence"},
      {R"({"at":"09:20","action":"buy","symbol":"X","weekdays":[256]})",
       "invalid value: integer `256`, expected u8"},
      {R"({"at":"09:20","action":"Buy","symbol":"X"})",
       "unknown variant `Buy`, expected one of `buy`, `sell`, `exit`, `exit_all`, "
       "`close_long`, `close_short`, `test`"},
      {R"({"at":"24:00","action":"buy","symbol":"X"})", "input is out of range"},
      {R"({"at":"09:20","action":"buy","symbol":null})", "invalid type: null, expected a string"},
      {R"({"action":"buy","symbol":"X"})", "missing field `at`"},
      {R"({"at":"09:20","symbol":"X"})", "missing field `action`"},
      {R"({"at":"09:20","action":"buy"})", "missing field `symbol`"},
      {"1", "invalid type: integer `1`, expected struct TimedEntry"},
  });
}

TEST(WaitTrade, PctIsRequiredAndWrittenAsAString) {
  expect_rewritten<WaitTrade>({
      {R"({"pct":0.5})", R"({"pct":"0.5"})"},
      {R"({"pct":"0.5"})", R"({"pct":"0.5"})"},
      {R"({"pct":1,"note":"x"})", R"({"pct":"1"})"},
      {"{}", "missing field `pct`"},
      {"[]", "invalid type: sequence, expected struct WaitTrade"},
  });
}

TEST(RangeBreakout, ExchangeIsOptionalAndWrittenAsNull) {
  expect_rewritten<RangeBreakout>({
      {R"({"from":"9:15","to":"9:30","symbol":"NIFTY"})",
       R"({"from":"09:15:00","to":"09:30:00","symbol":"NIFTY","exchange":null})"},
      {R"({"exchange":"NSE","symbol":"SBIN","to":"09:15","from":"10:00"})",
       R"({"from":"10:00:00","to":"09:15:00","symbol":"SBIN","exchange":"NSE"})"},
      {R"({"to":"9:30","symbol":"NIFTY"})", "missing field `from`"},
      {R"({"from":"9:15","symbol":"NIFTY"})", "missing field `to`"},
      {R"({"from":"9:15","to":"9:30","symbol":null})", "invalid type: null, expected a string"},
      {"false", "invalid type: boolean `false`, expected struct RangeBreakout"},
  });
}

TEST(Slicing, EveryMemberDefaultsAndTheCapIsWrittenAsNull) {
  expect_rewritten<Slicing>({
      {"{}", R"({"slices":0,"intervalSecs":0,"maxOrderQuantity":null})"},
      {R"({"slices":600,"intervalSecs":5,"maxOrderQuantity":1800})",
       R"({"slices":600,"intervalSecs":5,"maxOrderQuantity":1800})"},
      {R"({"maxOrderQuantity":null})", R"({"slices":0,"intervalSecs":0,"maxOrderQuantity":null})"},
      {R"({"slices":null})", "invalid type: null, expected u32"},
      {R"({"intervalSecs":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"slices":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {"[]", "invalid type: sequence, expected struct Slicing"},
  });
}

TEST(CasExit, AnEmptyObjectSwitchesItOnWithItsDefaults) {
  expect_rewritten<CasExit>({
      {"{}", R"({"start":"15:15:00","timeframeMinutes":1,"atr":null,"multiplier":null,)"
             R"("leg":"auto"})"},
      {R"({"leg":"sell","multiplier":2.5,"atr":7,"timeframeMinutes":5,"start":"15:20"})",
       R"({"start":"15:20:00","timeframeMinutes":5,"atr":7,"multiplier":"2.5",)"
       R"("leg":"sell"})"},
      {R"({"timeframeMinutes":5.0})", "invalid type: floating point `5.0`, expected u32"},
      {R"({"atr":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"start":null})", "invalid type: null, expected a formatted time string"},
      {R"({"leg":null})", "expected value"},
      {R"({"leg":"both"})", "unknown variant `both`, expected one of `auto`, `sell`, `buy`"},
      {"[]", "invalid type: sequence, expected struct CasExit"},
  });
}

TEST(ExpiryRoll, ReopenAtIsRequired) {
  expect_rewritten<ExpiryRoll>({
      {R"({"reopenAt":"9:20"})", R"({"reopenAt":"09:20:00"})"},
      {"{}", "missing field `reopenAt`"},
      {R"({"reopenAt":"09:20 IST"})", "trailing input"},
      {"0", "invalid type: integer `0`, expected struct ExpiryRoll"},
  });
}

}  // namespace
}  // namespace zolt::strategy
