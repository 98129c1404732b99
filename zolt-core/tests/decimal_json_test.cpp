#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <zolt/core/decimal.hpp>

namespace zolt {
namespace {

using nlohmann::json;

struct JsonCase {
  json input;
  const char* want;
};

TEST(DecimalJson, ReadsStringsAndNumbers) {
  for (const auto& [input, want] : std::initializer_list<JsonCase>{
           {"245.50", "245.50"},
           {"-0.05", "-0.05"},
           {"1e2", "100"},
           {"2.5E-2", "0.025"},
           {25, "25"},
           {-7, "-7"},
           {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
           {0.1, "0.1"},
           {2.0, "2.0"},
           {100.0, "100.0"},
           {-0.0, "0.0"},
           {101.25, "101.25"},
           {1e-7, "0.0000001"},
           {1.5e-8, "0.000000015"},
           {1e20, "100000000000000000000"},
           {1e21, "1000000000000000000000"},
           {0.30000000000000004, "0.30000000000000004"},
       }) {
    const auto d = Decimal::from_json(input);
    ASSERT_TRUE(d.has_value()) << input << ": " << d.error();
    EXPECT_EQ(d->text(), want) << input;
  }
  EXPECT_EQ(Decimal::from_json(json::parse("1e3"))->text(), "1000.0");
  EXPECT_EQ(Decimal::from_json(json::parse("25"))->text(), "25");
}

TEST(DecimalJson, RefusesOtherValuesWithTheParsersMessage) {
  struct Case {
    json input;
    std::string_view error;
  };
  for (const auto& [input, error] : std::initializer_list<Case>{
           {nullptr, kDecimalNotStringOrNumber},
           {true, kDecimalNotStringOrNumber},
           {json::array({1}), kDecimalNotStringOrNumber},
           {json::object(), kDecimalNotStringOrNumber},
           {"", kDecimalEmpty},
           {"abc", kDecimalBadCharacter},
           {" 1", kDecimalBadCharacter},
           {"1e", kDecimalBadExponent},
           {"1e99", kDecimalOverflow},
           {1e300, kDecimalOverflow},
           {std::nan(""), kDecimalNotFinite},
       }) {
    const auto d = Decimal::from_json(input);
    ASSERT_FALSE(d.has_value()) << input << " read as " << *d;
    EXPECT_EQ(d.error(), error) << input;
  }
}

TEST(DecimalJson, WritesTheTextAsAStringAndReadsItBack) {
  const json written = Decimal::parse("101.50").value();
  EXPECT_EQ(written.dump(), "\"101.50\"");
  EXPECT_EQ(written.get<Decimal>().text(), "101.50");
  const nlohmann::ordered_json ordered = {{"price", Decimal::parse("-0.05").value()}};
  EXPECT_EQ(ordered.dump(), R"({"price":"-0.05"})");
  EXPECT_THROW(json("abc").get<Decimal>(), json::type_error);
}

TEST(DecimalFloat, ReadsThroughTheShortestTextOfTheFloat) {
  struct Case {
    float input;
    const char* want;
  };
  for (auto [input, want] : std::initializer_list<Case>{
           {100.05f, "100.05"},
           {1.0f, "1"},
           {1e-7f, "0.0000001"},
           {-245.5f, "-245.5"},
           {0.1f, "0.1"},
       }) {
    const auto d = Decimal::from_float(input);
    ASSERT_TRUE(d.has_value()) << input << ": " << d.error();
    EXPECT_EQ(d->text(), want) << input;
    EXPECT_EQ(f32_to_decimal(input).text(), want) << input;
  }
  for (const float input :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), 3.4e38f}) {
    EXPECT_FALSE(Decimal::from_float(input).has_value()) << input;
    EXPECT_EQ(f32_to_decimal(input).text(), "0") << input;
  }
  EXPECT_EQ(Decimal::from_float(std::nanf("")).error(), kDecimalNotFinite);
  EXPECT_EQ(Decimal::from_float(3.4e38f).error(), kDecimalOverflow);
}

}  // namespace
}  // namespace zolt
