#include <fmt/format.h>
#include <gtest/gtest.h>

#include <zolt/strategy/entry_order.hpp>
#include <zolt/strategy/exit_level.hpp>
#include <zolt/strategy/leg.hpp>

#include "document_cases.hpp"

namespace zolt::strategy {
namespace {

using testing::expect_rewritten;
using testing::refusal;
using testing::rewritten;

TEST(ExitLevel, ReadsNumbersAndStringsAndWritesStrings) {
  expect_rewritten<ExitLevel>({
      {R"({"unit":"points","value":25})", R"({"unit":"points","value":"25"})"},
      {R"({"value":"25","unit":"points"})", R"({"unit":"points","value":"25"})"},
      {R"({"unit":"percent","value":"1e2"})", R"({"unit":"percent","value":"100"})"},
      {R"({"unit":"percent","value":"1.50","note":1})", R"({"unit":"percent","value":"1.50"})"},
      {R"({"value":"1"})", "missing field `unit`"},
      {R"({"unit":"points"})", "missing field `value`"},
      {R"({"unit":"Percent","value":"1"})",
       "unknown variant `Percent`, expected `points` or `percent`"},
      {R"({"unit":"pts","value":"1"})", "unknown variant `pts`, expected `points` or `percent`"},
      {R"({"unit":"points","value":"abc"})",
       "invalid value: string \"abc\", expected a Decimal type representing a fixed-point "
       "number"},
      {"[]", "invalid type: sequence, expected struct ExitLevel"},
  });
}

// Two levels as the front end may send them, and as they are written.
constexpr std::string_view kLevels =
    R"("activateAfter":{"unit":"percent","value":1},"trailBy":{"unit":"points","value":5})";
constexpr std::string_view kLevelsWritten =
    R"("activateAfter":{"unit":"percent","value":"1"},"trailBy":{"unit":"points","value":"5"})";

std::string object(std::string_view a, std::string_view b = "") {
  return "{" + std::string(a) + std::string(b) + "}";
}

TEST(TrailingStop, StyleDefaultsToEntryAndIsAlwaysWritten) {
  expect_rewritten<TrailingStop>({
      {object(kLevels), object(kLevelsWritten, R"(,"style":"entry")")},
      {object(R"("style":"lock",)", kLevels), object(kLevelsWritten, R"(,"style":"lock")")},
      {object(kLevels, R"(,"style":null)"), "expected value"},
      {object(kLevels, R"(,"style":"trail")"),
       "unknown variant `trail`, expected one of `entry`, `peak`, `lock`, `step`"},
      {R"({"trailBy":{"unit":"points","value":1}})", "missing field `activateAfter`"},
      {"{}", "missing field `activateAfter`"},
  });
}

TEST(EntryOrder, TaggedByTypeWithTheOffsetOnlyForLimit) {
  expect_rewritten<EntryOrder>({
      {R"({"type":"market"})", R"({"type":"market"})"},
      {R"({"type":"market","offset_ticks":5})", R"({"type":"market"})"},
      {R"({"offset_ticks":2,"type":"limit"})", R"({"type":"limit","offset_ticks":2})"},
      {R"({"type":"limit","offset_ticks":0})", R"({"type":"limit","offset_ticks":0})"},
      {R"({"type":"limit","offset_ticks":1001})", R"({"type":"limit","offset_ticks":1001})"},
      {R"({"offset_ticks":2})", "missing field `type`"},
      {R"({"type":"limit"})", "missing field `offset_ticks`"},
      {R"({"type":"stop"})", "unknown variant `stop`, expected `market` or `limit`"},
      {R"({"type":"limit","offset_ticks":-5})", "invalid value: integer `-5`, expected u32"},
      {R"({"type":"limit","offset_ticks":2.5})",
       "invalid type: floating point `2.5`, expected u32"},
      {R"("market")",
       "invalid type: string \"market\", expected internally tagged enum EntryOrder"},
  });
}

TEST(TimeWindow, TimesAreWrittenWithTheirSeconds) {
  expect_rewritten<TimeWindow>({
      {R"({"start":"9:15","end":"15:00"})", R"({"start":"09:15:00","end":"15:00:00"})"},
      {R"({"start":"09:15:30.5","end":"09:15:30.123456"})",
       R"({"start":"09:15:30.500","end":"09:15:30.123456"})"},
      {R"({"start":"15:00","end":"09:15"})", R"({"start":"15:00:00","end":"09:15:00"})"},
      {R"({"start":"09:15","end":"24:00"})", "input is out of range"},
      {R"({"end":"09:15"})", "missing field `start`"},
      {R"({"start":915,"end":"09:15"})",
       "invalid type: integer `915`, expected a formatted time string"},
  });
}

constexpr std::string_view kPick = R"("strike":{"type":"atm","steps":0},"expiry":"nearest")";

// A leg with its six required members and `members` after them.
std::string leg_of(std::string_view when, std::string_view kind, std::string_view side,
                   std::string_view lots, std::string_view members = "") {
  return fmt::format(R"({{"when":"{}","instrument":"{}","side":"{}",{},{}{}}})", when, kind, side,
                     lots, kPick, members);
}

std::string leg(std::string_view members) {
  return leg_of("long", "CE", "BUY", R"("lots":1)", members);
}

TEST(LegTemplate, WritesItsExitsOnlyWhenSetAndHedgeOnlyWhenTrue) {
  const std::string lock_trail = object(kLevels, R"(,"style":"lock")");
  const std::string lock_trail_written = object(kLevelsWritten, R"(,"style":"lock")");
  expect_rewritten<LegTemplate>({
      {leg(""), leg("")},
      {leg(R"(,"stopLoss":null,"target":null,"trailing":null,"afterLock":null,"hedge":false)"),
       leg("")},
      {leg(R"(,"hedge":true,"note":"x")"), leg(R"(,"hedge":true)")},
      {leg(R"(,"afterLock":{},"trailing":)" + lock_trail +
           R"(,"target":{"unit":"points","value":9},"stopLoss":{"unit":"percent","value":"2.0"})"),
       leg(R"(,"stopLoss":{"unit":"percent","value":"2.0"},"target":{"unit":"points","value":"9"})"
           R"(,"trailing":)" +
           lock_trail_written + R"(,"afterLock":{"roll":false})")},
      {leg_of("short", "FUT", "SELL", R"("lots":0)"),
       leg_of("short", "FUT", "SELL", R"("lots":0)")},
  });
}

TEST(LegTemplate, RefusesWithTheReadersSentences) {
  expect_rewritten<LegTemplate>({
      {R"({"when":"long","instrument":"CE","lots":1,"strike":{"type":"atm","steps":0}})",
       "missing field `side`"},
      {R"({"when":"long","instrument":"CE","side":"BUY","lots":1,"strike":{"steps":0}})",
       "missing field `type`"},
      {R"({"when":"long","instrument":"PE","side":"BUY","lots":1,"strike":{"type":"delta",)"
       R"("delta":"0.3"}})",
       "missing field `expiry`"},
      {R"({"when":"long","instrument":"FUT","side":"BUY","lots":1,"expiry":"next"})",
       "missing field `strike`"},
      {R"({})", "missing field `when`"},
      {R"({"when":"Long"})", "unknown variant `Long`, expected `long` or `short`"},
      {R"({"instrument":"ce"})", "unknown variant `ce`, expected one of `CE`, `PE`, `FUT`, `EQ`"},
      {R"({"instrument":"CALL"})",
       "unknown variant `CALL`, expected one of `CE`, `PE`, `FUT`, `EQ`"},
      {R"({"side":"buy"})", "unknown variant `buy`, expected `BUY` or `SELL`"},
      {R"({"lots":-1})", "invalid value: integer `-1`, expected u32"},
      {leg(R"(,"hedge":null)"), "invalid type: null, expected a boolean"},
      {"[]", "invalid type: sequence, expected struct LegTemplate"},
  });
}

TEST(LegTemplate, StoredTextRefusesAMemberGivenTwiceAtItsPlace) {
  EXPECT_EQ(refusal<ExitLevel>(R"({"unit":"points","value":"1","value":"2"})"),
            "duplicate field `value` at line 1 column 36");
  EXPECT_EQ(refusal<LegTemplate>(leg(R"(,"lots":2)")),
            "duplicate field `lots` at line 1 column 114");
}

}  // namespace
}  // namespace zolt::strategy
