#include <gtest/gtest.h>

#include <zolt/core/json_decimal.hpp>

namespace zolt::json {
namespace {

TEST(JsonDecimal, ReadsStringsAndNumbers) {
  struct Case {
    const char* text;
    const char* want;
  };
  for (auto [text, want] : std::initializer_list<Case>{
           {"0.1", "0.1"},
           {"100.0", "100.0"},
           {"12", "12"},
           {"-7", "-7"},
           {R"("245.50")", "245.50"},
       }) {
    const auto d = decode<Decimal>(text);
    ASSERT_TRUE(d) << text << ": " << d.error().text();
    EXPECT_EQ(d->text(), want) << text;
  }
  EXPECT_EQ(*decode<Decimal>(R"("1e2")"), Decimal(100));
}

TEST(JsonDecimal, RefusalsNameTheDecimal) {
  struct Case {
    const char* text;
    const char* want;
  };
  for (auto [text, want] : std::initializer_list<Case>{
           {"null",
            "invalid type: null, expected a Decimal type representing a fixed-point number at "
            "line 1 column 4"},
           {"true",
            "invalid type: boolean `true`, expected a Decimal type representing a fixed-point "
            "number at line 1 column 4"},
           {R"("abc")",
            "invalid value: string \"abc\", expected a Decimal type representing a fixed-point "
            "number at line 1 column 5"},
       }) {
    const auto d = decode<Decimal>(text);
    ASSERT_FALSE(d) << text;
    EXPECT_EQ(d.error().text(), want);
  }
  EXPECT_EQ(decode_value<std::optional<Decimal>>(nlohmann::json(nullptr)).value(), std::nullopt);
}

}  // namespace
}  // namespace zolt::json
