#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <zolt/core/decimal.hpp>

namespace zolt {
namespace {

Decimal dec(std::string_view text) {
  auto d = Decimal::parse(text);
  if (!d) throw std::invalid_argument(d.error());
  return *d;
}

struct TextCase {
  const char* input;
  const char* want;
};

struct ErrorCase {
  const char* input;
  std::string_view error;
};

using Parser = std::expected<Decimal, std::string> (*)(std::string_view);

void expect_texts(Parser parse, std::initializer_list<TextCase> cases) {
  for (auto [input, want] : cases) {
    auto d = parse(input);
    ASSERT_TRUE(d.has_value()) << input << ": " << d.error();
    EXPECT_EQ(d->text(), want) << input;
  }
}

void expect_errors(Parser parse, std::initializer_list<ErrorCase> cases) {
  for (auto [input, error] : cases) {
    auto d = parse(input);
    ASSERT_FALSE(d.has_value()) << input << " read as " << *d;
    EXPECT_EQ(d.error(), error) << input;
  }
}

TEST(DecimalParse, KeepsTheWrittenScale) {
  expect_texts(
      Decimal::parse,
      {
          {"101.50", "101.50"},
          {"-0.05", "-0.05"},
          {"+3", "3"},
          {"007.10", "7.10"},
          {".5", "0.5"},
          {"5.", "5"},
          {"-0.00", "0.00"},
          {"0", "0"},
          {"79228162514264337593543950335", "79228162514264337593543950335"},
          {"-79228162514264337593543950335", "-79228162514264337593543950335"},
          {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
          {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
          // Digits past what the type holds round half-even.
          {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
          {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
          {"0.000000000000000000000000000250000000000000000000000000000000000000001",
           "0.0000000000000000000000000003"},
          // a nonzero digit far past the digits kept still breaks the tie
          {"0.000000000000000000000000000250000000000000000000000000000000000000000000000000000000"
           "000001",
           "0.0000000000000000000000000003"},
          {"12345678901234567890.123456789", "12345678901234567890.123456789"},
          {"12345678901234567890.1234567895", "12345678901234567890.123456790"},
      });
}

TEST(DecimalParse, RefusesWhatIsNotAPlainNumeral) {
  expect_errors(Decimal::parse,
                {
                    {"", kDecimalEmpty},
                    {"-", kDecimalNoDigits},
                    {".", kDecimalNoDigits},
                    {"+.", kDecimalNoDigits},
                    {"1.2.3", kDecimalBadCharacter},
                    {" 1", kDecimalBadCharacter},
                    {"1 ", kDecimalBadCharacter},
                    {"--1", kDecimalBadCharacter},
                    {"1e3", kDecimalBadCharacter},
                    {"1,000", kDecimalBadCharacter},
                    {"abc", kDecimalBadCharacter},
                    {"79228162514264337593543950336", kDecimalOverflow},
                    {"79228162514264337593543950335.5", kDecimalOverflow},
                    {"1000000000000000000000000000000000000000000000000000000000000000000000",
                     kDecimalOverflow},
                });
  EXPECT_EQ(Decimal::parse("").error(), "Invalid decimal: empty");
}

TEST(DecimalParse, ScientificNotation) {
  expect_texts(
      Decimal::parse_scientific,
      {
          {"1e3", "1000"},
          {"2.5E-2", "0.025"},
          {"1.50e1", "15.0"},
          {"-1e+21", "-1000000000000000000000"},
          {"100e-2", "1.00"},
          {"0e999", "0"},
          {"1e-30", "0.0000000000000000000000000000"},
          {"7.9228162514264337593543950335e28", "79228162514264337593543950335"},
          {"123456789012345678901234567890123456789e-20", "1234567890123456789.0123456789"},
          {"1e-999999999999999999999", "0.0000000000000000000000000000"},
      });
  expect_errors(Decimal::parse_scientific, {
                                               {"", kDecimalEmpty},
                                               {"1.5", kDecimalNoExponent},
                                               {"e5", kDecimalNoDigits},
                                               {"1e", kDecimalBadExponent},
                                               {"1e+", kDecimalBadExponent},
                                               {"1e5x", kDecimalBadExponent},
                                               {"1e2e3", kDecimalBadExponent},
                                               {"1x5e2", kDecimalBadCharacter},
                                               {"1e29", kDecimalOverflow},
                                               {"1e999999999999999999999", kDecimalOverflow},
                                           });
}

TEST(DecimalValue, EqualityAndOrderIgnoreTheScale) {
  EXPECT_EQ(dec("1.5"), dec("1.50"));
  EXPECT_EQ(dec("0"), dec("-0.000"));
  EXPECT_EQ(dec("100"), 100);
  EXPECT_NE(dec("1.5"), dec("1.51"));
  struct Less {
    const char* low;
    const char* high;
  };
  for (auto [low, high] : std::initializer_list<Less>{
           {"1.5", "1.51"},
           {"-2", "-1.99"},
           {"-0.01", "0"},
           {"0", "0.0000000000000000000000000001"},
           {"7.9228162514264337593543950335", "79228162514264337593543950335"},
           {"-79228162514264337593543950335", "-7922816251426433759354395033.5"},
       }) {
    EXPECT_LT(dec(low), dec(high)) << low << " < " << high;
    EXPECT_GT(dec(high), dec(low)) << high << " > " << low;
  }
}

TEST(DecimalValue, IntegersSignAndNegation) {
  EXPECT_EQ(Decimal(-42).text(), "-42");
  EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).text(), "-9223372036854775808");
  EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).text(), "18446744073709551615");
  EXPECT_EQ(Decimal().text(), "0");
  EXPECT_EQ((-dec("1.50")).text(), "-1.50");
  EXPECT_EQ(dec("-1.50").abs().text(), "1.50");
  EXPECT_EQ(dec("-0.5").sign(), -1);
  EXPECT_EQ(dec("0.00").sign(), 0);
  EXPECT_TRUE(dec("0.00").is_zero());
  EXPECT_EQ(dec("0.5").sign(), 1);
  EXPECT_EQ(dec("101.50").scale(), 2u);
  EXPECT_EQ(dec("0.1").to_double(), 0.1);
  EXPECT_EQ(dec("-2.50").to_double(), -2.5);
}

struct OpCase {
  const char* a;
  char op;
  const char* b;
  const char* want;  // nullptr: out of range
};

std::optional<Decimal> apply(const OpCase& c) {
  const auto a = dec(c.a);
  const auto b = dec(c.b);
  switch (c.op) {
    case '+':
      return a.checked_add(b);
    case '-':
      return a.checked_sub(b);
    case '*':
      return a.checked_mul(b);
    default:
      return a.checked_div(b);
  }
}

void expect_results(std::initializer_list<OpCase> cases) {
  for (const auto& c : cases) {
    const auto got = apply(c);
    if (c.want == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.a << c.op << c.b << " gave " << *got;
    } else {
      ASSERT_TRUE(got.has_value()) << c.a << c.op << c.b;
      EXPECT_EQ(got->text(), c.want) << c.a << c.op << c.b;
    }
  }
}

TEST(DecimalArithmetic, SumsDifferencesAndProductsAreExact) {
  expect_results({
      {"1.50", '+', "1", "2.50"},
      {"0.1", '+', "0.2", "0.3"},
      {"-1.25", '+', "1.25", "0.00"},
      {"-1", '+', "0.25", "-0.75"},
      {"100", '-', "0.05", "99.95"},
      {"0.05", '-', "100", "-99.95"},
      {"-0.05", '-', "-100", "99.95"},
      {"110", '-', "100", "10"},
      {"101.50", '*', "10", "1015.00"},
      {"-2.5", '*', "0.4", "-1.00"},
      {"-2.5", '*', "-4", "10.0"},
      {"0", '*', "-4.5", "0.0"},
      {"79228162514264337593543950335", '*', "1", "79228162514264337593543950335"},
  });
}

TEST(DecimalArithmetic, ResultsBeyondTheScaleOrCoefficientRoundHalfEven) {
  expect_results({
      // scale 29 and beyond
      {"0.00000000000001", '*', "0.000000000000001", "0.0000000000000000000000000000"},
      {"0.00000000000005", '*', "0.000000000000003", "0.0000000000000000000000000002"},
      {"0.00000000000005", '*', "0.000000000000005", "0.0000000000000000000000000002"},
      {"0.00000000000005", '*', "0.000000000000007", "0.0000000000000000000000000004"},
      // 58 digits brought back to 29
      {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001",
       "1.0000000000000000000000000002"},
      {"7922816251426433759354395033.5", '*', "3", "23768448754279301278063185100"},
      // a sum that no longer fits at its scale drops a digit, rounding once
      {"7922816251426433759354395033.5", '+', "0.05", "7922816251426433759354395034"},
      {"7.9228162514264337593543950335", '+', "1", "8.922816251426433759354395034"},
      // true overflow
      {"79228162514264337593543950335", '+', "1", nullptr},
      {"79228162514264337593543950335", '+', "0.5", nullptr},
      {"-79228162514264337593543950335", '-', "1", nullptr},
      {"79228162514264337593543950335", '*', "1.5", nullptr},
      {"10000000000000000000000000000", '*', "10", nullptr},
  });
}

TEST(DecimalArithmetic, QuotientsCarryFullPrecisionStripped) {
  expect_results({
      // averages of fills: (100*2 + 101) / 3, (100*3 + 101) / 4, (100*3 + 101*3) / 6
      {"301", '/', "3", "100.33333333333333333333333333"},
      {"401", '/', "4", "100.25"},
      {"603", '/', "6", "100.5"},
      // exit price (110*4 + 120*6) / 10
      {"1160", '/', "10", "116"},
      {"1015.00", '/', "10", "101.5"},
      {"1", '/', "3", "0.3333333333333333333333333333"},
      {"2", '/', "3", "0.6666666666666666666666666667"},
      {"-2", '/', "3", "-0.6666666666666666666666666667"},
      {"-1", '/', "-8", "0.125"},
      {"1", '/', "-8", "-0.125"},
      {"0.00", '/', "7", "0"},
      {"1", '/', "0.0000000000000000000000000001", "10000000000000000000000000000"},
      {"0.0000000000000000000000000001", '/', "2", "0"},
      {"0.0000000000000000000000000003", '/', "2", "0.0000000000000000000000000002"},
      // just above a half, far past the guard digit
      {"0.0000000000000000000000000001", '/', "1.9999999", "0.0000000000000000000000000001"},
      {"79228162514264337593543950335", '/', "79228162514264337593543950335", "1"},
      {"79228162514264337593543950335", '/', "3", "26409387504754779197847983445"},
      {"1", '/', "79228162514264337593543950335", "0"},
      {"100", '/', "7.9228162514264337593543950335", "12.621774483536188886587657045"},
      {"79228162514264337593543950335", '/', "0.1", nullptr},
      {"1", '/', "0", nullptr},
      {"1", '/', "0.00", nullptr},
  });
}

TEST(DecimalArithmetic, OperatorsThrowWhereCheckedOperationsGiveNothing) {
  EXPECT_EQ((dec("1.50") + 1).text(), "2.50");
  EXPECT_EQ((dec("101.5") * 4 - dec("0.5")).text(), "405.5");
  auto total = dec("0");
  total += dec("0.25");
  total *= 3;
  EXPECT_EQ(total.text(), "0.75");
  EXPECT_EQ((dec("1") / 4).text(), "0.25");
  const auto largest = dec("79228162514264337593543950335");
  EXPECT_THROW(largest + 1, std::overflow_error);
  EXPECT_THROW(largest * 2, std::overflow_error);
  EXPECT_THROW(-largest - 1, std::overflow_error);
  EXPECT_THROW(largest / dec("0.5"), std::overflow_error);
  EXPECT_THROW(dec("1") / 0, std::domain_error);
}

struct RoundCase {
  const char* value;
  std::uint32_t dp;
  const char* want;
};

TEST(DecimalRounding, RoundDpHalfEven) {
  for (auto [value, dp, want] : std::initializer_list<RoundCase>{
           {"2.345", 2, "2.34"},
           {"2.355", 2, "2.36"},
           {"-2.345", 2, "-2.34"},
           {"2.3451", 2, "2.35"},
           {"0.5", 0, "0"},
           {"1.5", 0, "2"},
           {"2.5", 0, "2"},
           {"2.5001", 0, "3"},
           {"-2.5", 0, "-2"},
           {"-3.5", 0, "-4"},
           {"269999.60", 0, "270000"},
           {"1.5", 3, "1.5"},
           {"1.50", 1, "1.5"},
           {"0.0000000000000000000000000005", 27, "0.000000000000000000000000000"},
       }) {
    EXPECT_EQ(dec(value).round_dp(dp).text(), want) << value << " to " << dp;
  }
}

TEST(DecimalRounding, RoundDpWithAMode) {
  struct ModeCase {
    const char* value;
    Rounding rounding;
    const char* want;
  };
  for (auto [value, rounding, want] : std::initializer_list<ModeCase>{
           {"1.99", Rounding::Floor, "1"},
           {"-1.01", Rounding::Floor, "-2"},
           {"-1.00", Rounding::Floor, "-1"},
           {"2.5", Rounding::Floor, "2"},
           {"1.99", Rounding::TowardZero, "1"},
           {"-1.99", Rounding::TowardZero, "-1"},
           {"2.5", Rounding::HalfEven, "2"},
       }) {
    EXPECT_EQ(dec(value).round_dp(0, rounding).text(), want) << value;
  }
}

TEST(DecimalRounding, HalfEvenToTick) {
  struct Case {
    const char* price;
    const char* tick;
    const char* want;
  };
  for (auto [price, tick, want] : std::initializer_list<Case>{
           {"100.025", "0.05", "100.00"},
           {"100.075", "0.05", "100.10"},
           {"100.03", "0.05", "100.05"},
           {"101.52", "0.05", "101.50"},
           {"101.525", "0.05", "101.50"},
           {"101.575", "0.05", "101.60"},
           {"101.23", "0.05", "101.25"},
           {"100", "0.05", "100.00"},
           {"99.999", "1", "100"},
           {"-10.03", "0.05", "-10.05"},
           {"-10.025", "0.05", "-10.00"},
           {"100.03", "-0.05", "100.05"},
           // a zero tick, or a grid beyond the range, leaves the price as it is
           {"101.52", "0", "101.52"},
           {"101.520", "0.00", "101.520"},
           {"79228162514264337593543950335", "0.0000000000000000000000000001",
            "79228162514264337593543950335"},
       }) {
    EXPECT_EQ(dec(price).round_to_tick(dec(tick)).text(), want) << price << " on " << tick;
  }
}

TEST(DecimalRounding, NormalizeStripsTrailingFractionalZeros) {
  for (auto [input, want] : std::initializer_list<TextCase>{
           {"101.50", "101.5"},
           {"100.00", "100"},
           {"120", "120"},
           {"0.000", "0"},
           {"-0.10", "-0.1"},
           {"0.0000000000000000000000000010", "0.000000000000000000000000001"},
       }) {
    EXPECT_EQ(dec(input).normalize().text(), want) << input;
  }
}

}  // namespace
}  // namespace zolt
