#include <gtest/gtest.h>

#include <zolt/core/json_writer.hpp>
#include <zolt/strategy/strategy.hpp>

#include "document_cases.hpp"

namespace zolt::strategy {
namespace {

using testing::expect_rewritten;
using testing::kDefaultAdvanced;
using testing::refusal;
using testing::rewritten;

constexpr std::string_view kBasics =
    R"("product":"MIS","lots":1,"entryOrder":{"type":"market"},"allowShort":false)";

// A stored configuration of the basic members and `members`.
std::string config(std::string_view members) {
  return "{" + std::string(kBasics) + std::string(members) + "}";
}

// The same, as written: every optional member none unless `members` sets it.
std::string written(std::string_view members) {
  return "{" + std::string(kBasics) +
         R"(,"entryWindow":null,"exitTime":null,"maxOpenPositions":null,"maxTradesPerDay":null,)"
         R"("maxDailyLoss":null,"stopLoss":null,"target":null)" +
         std::string(members) + R"(,"advanced":)" + std::string(kDefaultAdvanced) + "}";
}

TEST(StrategyConfig, OptionalMembersAreNoneWhenAbsentOrNullAndWrittenAsNull) {
  const auto with = [](std::string_view key, std::string_view value) {
    auto out = written("");
    const auto at = out.find("\"" + std::string(key) + "\":null");
    return out.replace(at + key.size() + 3, 4, value);
  };
  expect_rewritten<StrategyConfig>({
      {config(""), written("")},
      {config(R"(,"maxOpenPositions":null,"advanced":{})"), written("")},
      {config(R"(,"maxDailyLoss":500)"), with("maxDailyLoss", R"("500")")},
      {config(R"(,"maxDailyLoss":"500")"), with("maxDailyLoss", R"("500")")},
      {config(R"(,"exitTime":"15:10")"), with("exitTime", R"("15:10:00")")},
      {config(R"(,"maxOpenPositions":0)"), with("maxOpenPositions", "0")},
      {config(R"(,"entryWindow":null)"), written("")},
      {config(R"(,"symbolMaps":[{"x":1}],"id":"st_1")"), written("")},
  });
  EXPECT_EQ(rewritten<StrategyConfig>(R"({"lots":20000,"allowShort":true,"entryOrder":{"type":)"
                                      R"("limit","offset_ticks":1},"product":"CNC"})"),
            R"({"product":"CNC","lots":20000,"entryOrder":{"type":"limit","offset_ticks":1},)"
            R"("allowShort":true,"entryWindow":null,"exitTime":null,"maxOpenPositions":null,)"
            R"("maxTradesPerDay":null,"maxDailyLoss":null,"stopLoss":null,"target":null,)"
            R"("advanced":)" +
                std::string(kDefaultAdvanced) + "}");
}

TEST(StrategyConfig, RefusesWithTheReadersSentencesAndTheirPlace) {
  struct Case {
    std::string text;
    std::string_view sentence;
  };
  for (const auto& c : std::initializer_list<Case>{
           {R"({"lots":1,"entryOrder":{"type":"market"},"allowShort":false})",
            "missing field `product` at line 1 column 60"},
           {config(R"(,"lots":2)"), "duplicate field `lots` at line 1 column 82"},
           {R"({"product":"mis"})",
            "unknown variant `mis`, expected one of `MIS`, `NRML`, `CNC` at line 1 column 16"},
           {R"({"product":"MIS","lots":-1})",
            "invalid value: integer `-1`, expected u32 at line 1 column 26"},
           {R"({"product":"MIS","lots":4294967296})",
            "invalid value: integer `4294967296`, expected u32 at line 1 column 34"},
           {R"({"product":"MIS","lots":2.5})",
            "invalid type: floating point `2.5`, expected u32 at line 1 column 27"},
           {config(R"(,"advanced":null)"),
            "invalid type: null, expected struct AdvancedSettings at line 1 column 91"},
           {config(R"(,"exitTime":"15:10 IST")"), "trailing input at line 1 column 98"},
           {"[]", "invalid type: sequence, expected struct Config at line 1 column 0"},
           {config("") + " x", "trailing characters at line 1 column 78"},
       }) {
    EXPECT_EQ(refusal<StrategyConfig>(c.text), c.sentence) << c.text;
  }
}

constexpr std::string_view kIdentity =
    R"("id":"st_0a1b2c3d4e5f","name":"Nifty","enabled":true,"mode":"paper",)"
    R"("brokerAccountId":null,"webhookId":"wh0123456789abcdef01234567",)";

std::string strategy(std::string_view members) {
  return "{" + std::string(kIdentity) + std::string(kBasics) + std::string(members) + "}";
}

TEST(Strategy, TheFrontEndsFormIsReadAndWrittenInTheCommandsForm) {
  // Members in any order, numbers for decimals, short times, offsets, unknown members.
  const std::string sent =
      R"({"updatedAt":"2026-05-04T15:00:00+05:30","createdAt":"2026-05-04T09:15:00.5+05:30",)"
      R"("advanced":{"legs":[{"expiry":"next","strike":{"premium":42.5,"type":"nearest_premium"},)"
      R"("lots":2,"side":"SELL","instrument":"PE","when":"short","hedge":false}]},)"
      R"("stopLoss":{"value":25,"unit":"points"},"symbolMaps":[],"allowShort":true,)"
      R"("entryOrder":{"offset_ticks":3,"type":"limit"},"lots":2,"product":"NRML",)"
      R"("webhookId":"wh1","mode":"live","enabled":false,"name":"Puts","id":"st_1"})";
  const auto parsed = nlohmann::json::parse(sent);
  const auto read = json::decode_value<Strategy>(parsed);
  ASSERT_TRUE(read) << read.error().text();
  const auto advanced =
      std::string(kDefaultAdvanced)
          .replace(std::string(kDefaultAdvanced).find(R"("legs":[])") + 8, 0,
                   R"({"when":"short","instrument":"PE","side":"SELL","lots":2,)"
                   R"("strike":{"type":"nearest_premium","premium":"42.5"},"expiry":"next"})");
  EXPECT_EQ(json::write(nlohmann::ordered_json(*read)),
            R"({"id":"st_1","name":"Puts","enabled":false,"mode":"live","brokerAccountId":null,)"
            R"("webhookId":"wh1","product":"NRML","lots":2,"entryOrder":{"type":"limit",)"
            R"("offset_ticks":3},"allowShort":true,"entryWindow":null,"exitTime":null,)"
            R"("maxOpenPositions":null,"maxTradesPerDay":null,"maxDailyLoss":null,)"
            R"("stopLoss":{"unit":"points","value":"25"},"target":null,"advanced":)" +
                advanced +
                R"(,"createdAt":"2026-05-04T03:45:00.500Z","updatedAt":"2026-05-04T09:30:00Z"})");
  const auto again = json::decode_value<Strategy>(nlohmann::ordered_json::parse(sent));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *read);
}

TEST(Strategy, RefusesWithTheReadersSentences) {
  constexpr std::string_view kTimes =
      R"(,"createdAt":"2026-05-04T03:45:12Z","updatedAt":"2026-05-04T03:45:12Z")";
  struct Case {
    std::string text;
    std::string_view message;
  };
  for (const auto& c : std::initializer_list<Case>{
           {strategy(kTimes), "read"},
           {strategy(""), "missing field `createdAt`"},
           {strategy(R"(,"createdAt":"2026-05-04T03:45:12Z")"), "missing field `updatedAt`"},
           {strategy(R"(,"createdAt":"2026-05-04","updatedAt":"x")"), "premature end of input"},
           {strategy(R"(,"createdAt":"2026-05-04T03:45:12Z","updatedAt":"2026-05-04T03:45:12Zz")"),
            "trailing input"},
           {strategy(R"(,"createdAt":"2026-05-04T0x:45:12Z","updatedAt":"")"),
            "input contains invalid characters"},
           {R"({"mode":"Paper"})", "unknown variant `Paper`, expected `live` or `paper`"},
           {R"({"id":"x","name":"y","enabled":1})",
            "invalid type: integer `1`, expected a boolean"},
           {"1", "invalid type: integer `1`, expected struct Strategy"},
           {R"({"id":"x"})", "missing field `name`"},
       }) {
    const auto read = json::decode<Strategy>(c.text);
    EXPECT_EQ(read ? "read" : read.error().message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace zolt::strategy
