#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <zolt/core/json_reader.hpp>

namespace zolt::json {
namespace {

enum class Side { Buy, Sell };
constexpr auto json_enum_texts(std::type_identity<Side>) {
  return std::array{EnumText{Side::Buy, "BUY"}, EnumText{Side::Sell, "SELL"}};
}

enum class Algo { Twap, Grid, Dca };
constexpr auto json_enum_texts(std::type_identity<Algo>) {
  return std::array{EnumText{Algo::Twap, "twap"}, EnumText{Algo::Grid, "grid"},
                    EnumText{Algo::Dca, "dca"}};
}

struct Leg {
  Side side;
  std::uint32_t lots;
  std::optional<std::string> note;
  std::uint32_t slices;
};

JsonResult<Leg> decode_json(Node v, std::type_identity<Leg>) {
  auto r = v.object("struct Leg");
  if (!r) return std::unexpected(r.error());
  auto side = r->required<Side>("side");
  auto lots = r->required<std::uint32_t>("lots");
  auto note = r->optional<std::string>("note");
  auto slices = r->with_default<std::uint32_t>("slices", 0);
  return r->finish([&] { return Leg{*side, *lots, *note, *slices}; });
}

struct Strict {
  std::uint32_t a, b, c;
};

JsonResult<Strict> decode_json(Node v, std::type_identity<Strict>) {
  auto r = v.object("struct Strict");
  if (!r) return std::unexpected(r.error());
  r->deny_unknown();
  auto a = r->required<std::uint32_t>("a");
  auto b = r->required<std::uint32_t>("b");
  auto c = r->with_default<std::uint32_t>("c", 0);
  return r->finish([&] { return Strict{*a, *b, *c}; });
}

enum class PickKind { Atm, Premium, Spot };
constexpr auto json_enum_texts(std::type_identity<PickKind>) {
  return std::array{EnumText{PickKind::Atm, "atm"}, EnumText{PickKind::Premium, "premium"},
                    EnumText{PickKind::Spot, "spot"}};
}

struct Pick {
  PickKind kind;
  std::int32_t steps = 0;
  std::optional<Side> side;
};

JsonResult<Pick> decode_json(Node v, std::type_identity<Pick>) {
  auto r = v.object("internally tagged enum Pick");
  if (!r) return std::unexpected(r.error());
  const auto kind = r->tag<PickKind>("type");
  if (!kind) return std::unexpected(kind.error());
  switch (*kind) {
    case PickKind::Atm: {
      auto steps = r->required<std::int32_t>("steps");
      return r->finish([&] { return Pick{*kind, *steps, {}}; });
    }
    case PickKind::Premium: {
      auto side = r->optional<Side>("side");
      return r->finish([&] { return Pick{*kind, 0, *side}; });
    }
    case PickKind::Spot:
      return r->finish([&] { return Pick{*kind, 0, {}}; });
  }
  return std::unexpected(v.error("unreachable"));
}

struct Basket {
  std::string exchange;
  Side side;
  std::uint32_t quantity;
  std::optional<std::string> price;
};

JsonResult<Basket> decode_json(Node v, std::type_identity<Basket>) {
  auto r = v.object("struct Basket", Shape::ObjectOrArray);
  if (!r) return std::unexpected(r.error());
  auto exchange = r->required<std::string>("exchange");
  auto side = r->required<Side>("side");
  auto quantity = r->required<std::uint32_t>("quantity");
  auto price = r->optional<std::string>("price");
  return r->finish([&] { return Basket{*exchange, *side, *quantity, *price}; });
}

// "ok" or the error sentence, from text.
template <class T>
std::string outcome(std::string_view text) {
  auto result = decode<T>(text);
  return result ? "ok" : result.error().text();
}

// The same from a value parsed elsewhere.
template <class T>
std::string value_outcome(std::string_view text) {
  auto result = decode_value<T>(nlohmann::json::parse(text));
  return result ? "ok" : result.error().text();
}

struct Case {
  std::string (*run)(std::string_view);
  std::string text;
  const char* want;
};

void expect_cases(std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.want) << c.text;
}

TEST(JsonReader, RecordFaultsInTextOrderThenMissingFields) {
  expect_cases({
      {outcome<Leg>, R"({})", "missing field `side` at line 1 column 2"},
      {outcome<Leg>, R"({"note": null})", "missing field `side` at line 1 column 14"},
      {outcome<Leg>, R"({"side": "BUY"})", "missing field `lots` at line 1 column 15"},
      {outcome<Leg>, R"({"lots": -1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 11"},
      {outcome<Leg>, R"({"lots": "x", "side": "bad"})",
       "invalid type: string \"x\", expected u32 at line 1 column 12"},
      {outcome<Leg>, R"({"side": "buy", "lots": 1})",
       "unknown variant `buy`, expected `BUY` or `SELL` at line 1 column 14"},
      {outcome<Leg>, R"({"side": 1, "lots": 1})", "expected value at line 1 column 10"},
      {outcome<Leg>, R"({"side": "BUY", "lots": 1.5})",
       "invalid type: floating point `1.5`, expected u32 at line 1 column 27"},
      {outcome<Leg>, R"({"side": "BUY", "lots": 4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 34"},
      {outcome<Leg>, R"({"side": "BUY", "lots": [1]})",
       "invalid type: sequence, expected u32 at line 1 column 24"},
      {outcome<Leg>, R"({"side": "BUY", "side": "SELL", "lots": 1})",
       "duplicate field `side` at line 1 column 22"},
      {outcome<Leg>, R"({"side": "x", "side": "SELL", "lots": 1})",
       "unknown variant `x`, expected `BUY` or `SELL` at line 1 column 12"},
      {outcome<Leg>, R"({"side": "BUY", "lots": 1, "note": 5})",
       "invalid type: integer `5`, expected a string at line 1 column 36"},
      {outcome<Leg>, R"({"side": "BUY", "lots": -1} x)",
       "invalid value: integer `-1`, expected u32 at line 1 column 26"},
      {outcome<Leg>, R"({"side": "BUY", "lots": 1} x)", "trailing characters at line 1 column 28"},
      {outcome<Leg>, R"("x")",
       "invalid type: string \"x\", expected struct Leg at line 1 column 3"},
      {outcome<Leg>, R"(null)", "invalid type: null, expected struct Leg at line 1 column 4"},
      {outcome<Leg>, R"( [1])", "invalid type: sequence, expected struct Leg at line 1 column 1"},
      {outcome<std::vector<Leg>>, R"([{"side":"BUY","lots":1},{"side":"BUY"}])",
       "missing field `lots` at line 1 column 39"},
      {outcome<Leg>, R"({"x": 1, "x": 2, "side": "SELL", "lots": 3, "y": {}})", "ok"},
  });
}

TEST(JsonReader, OptionalAndDefaultedFields) {
  auto leg = decode<Leg>(R"({"side": "SELL", "lots": 2, "note": null})");
  ASSERT_TRUE(leg) << leg.error().text();
  EXPECT_EQ(leg->side, Side::Sell);
  EXPECT_EQ(leg->note, std::nullopt);
  EXPECT_EQ(leg->slices, 0u);

  leg = decode<Leg>(R"({"slices": 4, "note": "n", "lots": 2, "side": "BUY"})");
  ASSERT_TRUE(leg);
  EXPECT_EQ(leg->note, "n");
  EXPECT_EQ(leg->slices, 4u);
  // A defaulted field given as null is read as its type reads null.
  EXPECT_EQ(outcome<Leg>(R"({"side": "BUY", "lots": 1, "slices": null})"),
            "invalid type: null, expected u32 at line 1 column 41");
}

// Parsed values visit members in the order the value keeps them (byte order of the keys) and
// carry no position.
TEST(JsonReader, ParsedValuesHaveNoPosition) {
  expect_cases({
      {value_outcome<Leg>, R"({})", "missing field `side`"},
      {value_outcome<Leg>, R"({"side": "buy", "lots": 1})",
       "unknown variant `buy`, expected `BUY` or `SELL`"},
      {value_outcome<Leg>, R"({"side": 1, "lots": 1})",
       "invalid type: integer `1`, expected string or map"},
      {value_outcome<Leg>, R"({"side": "x", "lots": -1})",
       "invalid value: integer `-1`, expected u32"},
      {value_outcome<Leg>, R"(null)", "invalid type: null, expected struct Leg"},
      {value_outcome<Algo>, R"("TWAP")",
       "unknown variant `TWAP`, expected one of `twap`, `grid`, `dca`"},
  });
}

TEST(JsonReader, ValueTypesAndIntegerRanges) {
  expect_cases({
      {outcome<std::uint8_t>, "255", "ok"},
      {outcome<std::uint8_t>, "256",
       "invalid value: integer `256`, expected u8 at line 1 column 3"},
      {outcome<std::uint8_t>, "-1", "invalid value: integer `-1`, expected u8 at line 1 column 2"},
      {outcome<std::uint16_t>, "65536",
       "invalid value: integer `65536`, expected u16 at line 1 column 5"},
      {outcome<std::uint32_t>, "4294967295", "ok"},
      {outcome<std::uint32_t>, "4294967296",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
      {outcome<std::uint32_t>, "1e2",
       "invalid type: floating point `100.0`, expected u32 at line 1 column 3"},
      {outcome<std::uint32_t>, "-0",
       "invalid type: floating point `-0.0`, expected u32 at line 1 column 2"},
      {outcome<std::uint32_t>, R"("a\"b\n\u0001")",
       "invalid type: string \"a\\\"b\\n\\u{1}\", expected u32 at line 1 column 14"},
      {outcome<std::uint64_t>, "18446744073709551615", "ok"},
      {outcome<std::uint64_t>, "1e21",
       "invalid type: floating point `1e21`, expected u64 at line 1 column 4"},
      {outcome<std::int8_t>, "-129",
       "invalid value: integer `-129`, expected i8 at line 1 column 4"},
      {outcome<std::int32_t>, "-2147483648", "ok"},
      {outcome<std::int32_t>, "3000000000",
       "invalid value: integer `3000000000`, expected i32 at line 1 column 10"},
      {outcome<std::int32_t>, "2.0",
       "invalid type: floating point `2.0`, expected i32 at line 1 column 3"},
      {outcome<std::int64_t>, "-9223372036854775808", "ok"},
      {outcome<std::int64_t>, "9223372036854775808",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 19"},
      {outcome<double>, "3", "ok"},
      {outcome<double>, R"("1")", "invalid type: string \"1\", expected f64 at line 1 column 3"},
      {outcome<bool>, "1", "invalid type: integer `1`, expected a boolean at line 1 column 1"},
      {outcome<std::string>, "true",
       "invalid type: boolean `true`, expected a string at line 1 column 4"},
      {outcome<std::vector<std::uint32_t>>, " {}",
       "invalid type: map, expected a sequence at line 1 column 1"},
      {outcome<std::vector<std::uint32_t>>, "[1, -2]",
       "invalid value: integer `-2`, expected u32 at line 1 column 6"},
      {outcome<std::map<std::string, std::uint32_t>>, "[]",
       "invalid type: sequence, expected a map at line 1 column 0"},
      {outcome<std::optional<std::uint32_t>>, "null", "ok"},
      {outcome<nlohmann::json>, R"({"a": [1, "b", null]})", "ok"},
  });
  using Counts = std::map<std::string, std::uint32_t>;
  EXPECT_EQ(*decode<Counts>(R"({"a": 1, "a": 2})"), Counts({{"a", 2}}));
  EXPECT_EQ(*decode<double>("3"), 3.0);
}

TEST(JsonReader, UnknownFieldsWhenTheRecordRefusesThem) {
  expect_cases({
      {outcome<Strict>, R"({"a":1,"b":2,"c":3})", "ok"},
      {outcome<Strict>, R"({"a":1,"b":2,"d":3})",
       "unknown field `d`, expected one of `a`, `b`, `c` at line 1 column 16"},
      {outcome<Strict>, R"({"d":3,"a":"x"})",
       "unknown field `d`, expected one of `a`, `b`, `c` at line 1 column 4"},
      {outcome<Strict>, R"({"a":"x","d":3})",
       "invalid type: string \"x\", expected u32 at line 1 column 8"},
      {outcome<Strict>, R"({"a":1})", "missing field `b` at line 1 column 7"},
      {value_outcome<Strict>, R"({"a":1,"b":2,"e":3})",
       "unknown field `e`, expected one of `a`, `b`, `c`"},
  });
  const std::string_view one[] = {"a"};
  const std::string_view two[] = {"a", "b"};
  EXPECT_EQ(unknown_field_message("x", one), "unknown field `x`, expected `a`");
  EXPECT_EQ(unknown_field_message("x", two), "unknown field `x`, expected `a` or `b`");
  EXPECT_EQ(unknown_field_message("x", {}), "unknown field `x`, there are no fields");
}

TEST(JsonReader, InternallyTaggedRecords) {
  expect_cases({
      {outcome<Pick>, R"({"steps": 2, "type": "atm"})", "ok"},
      {outcome<Pick>, R"({"type": "spot", "anything": [1]})", "ok"},
      {outcome<Pick>, R"({"steps": 2})", "missing field `type` at line 1 column 12"},
      {outcome<Pick>, R"({"type": 1})",
       "invalid type: integer `1`, expected variant identifier at line 1 column 10"},
      {outcome<Pick>, R"({"type": "ATM"})",
       "unknown variant `ATM`, expected one of `atm`, `premium`, `spot` at line 1 column 14"},
      {outcome<Pick>, R"({"type": "atm", "type": "atm", "steps": 1})",
       "duplicate field `type` at line 1 column 22"},
      {outcome<Pick>, R"("atm")",
       "invalid type: string \"atm\", expected internally tagged enum Pick at line 1 column 5"},
      // Faults inside the variant's fields are placed where the tagged record ends.
      {outcome<Pick>, R"({"type": "atm"})", "missing field `steps` at line 1 column 15"},
      {outcome<Pick>, R"({"type": "atm", "steps": 1.5, "x": 0})",
       "invalid type: floating point `1.5`, expected i32 at line 1 column 37"},
      {outcome<Pick>, R"({"steps": 1, "steps": 2, "type": "atm"})",
       "duplicate field `steps` at line 1 column 39"},
      {outcome<std::vector<Pick>>, R"([{"type":"premium","side":1}, 2])",
       "invalid type: integer `1`, expected string or map at line 1 column 28"},
      {value_outcome<Pick>, R"({"type": 1})",
       "invalid type: integer `1`, expected variant identifier"},
      {value_outcome<Pick>, R"({"type": "atm", "steps": 3000000000})",
       "invalid value: integer `3000000000`, expected i32"},
  });
  const auto pick = decode<Pick>(R"({"side": "SELL", "type": "premium"})");
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->side, Side::Sell);
}

TEST(JsonReader, RecordsInArrayForm) {
  expect_cases({
      {outcome<Basket>, R"(["NSE","BUY",5,null])", "ok"},
      {outcome<Basket>, R"({"side":"SELL","quantity":1,"exchange":"NSE"})", "ok"},
      {outcome<Basket>, R"(["NSE","BUY",5])",
       "invalid length 3, expected struct Basket with 4 elements at line 1 column 15"},
      {outcome<Basket>, R"(["NSE","BUY",5,null, 1])", "trailing characters at line 1 column 22"},
      {outcome<Basket>, R"(["NSE","buy",5,null])",
       "unknown variant `buy`, expected `BUY` or `SELL` at line 1 column 12"},
      {outcome<Basket>, R"(["NSE","BUY",-5])",
       "invalid value: integer `-5`, expected u32 at line 1 column 15"},
      {value_outcome<Basket>, R"(["NSE","BUY",5])",
       "invalid length 3, expected struct Basket with 4 elements"},
      {value_outcome<Basket>, R"(["NSE","BUY",5,"1.5",0])",
       "invalid length 5, expected fewer elements in array"},
  });
  const auto basket = decode<Basket>(R"(["NFO", "SELL", 75, "101.5"])");
  ASSERT_TRUE(basket);
  EXPECT_EQ(basket->price, "101.5");
  EXPECT_EQ(basket->quantity, 75u);
}

TEST(JsonReader, EnumTextsAndMessages) {
  EXPECT_EQ(enum_text(Algo::Grid), "grid");
  const std::string_view sides[] = {"BUY", "SELL"};
  EXPECT_EQ(unknown_variant_message("buy", sides),
            "unknown variant `buy`, expected `BUY` or `SELL`");
  EXPECT_EQ(*decode<Algo>(R"("dca")"), Algo::Dca);
}

}  // namespace
}  // namespace zolt::json
