#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/json_text.hpp>
#include <zolt/core/json_writer.hpp>

namespace zolt::json {
namespace {

TEST(JsonWriter, SortedAndInsertionOrder) {
  const auto sorted =
      nlohmann::json::parse(R"({"b": 1, "a": [true, null, "x"], "c": {}, "B": []})");
  EXPECT_EQ(write(sorted), R"({"B":[],"a":[true,null,"x"],"b":1,"c":{}})");

  nlohmann::ordered_json ordered;
  ordered["b"] = 1;
  ordered["a"] = nlohmann::ordered_json::array({1, 2});
  ordered["c"] = nlohmann::ordered_json::object();
  ordered["d"] = nlohmann::ordered_json::array();
  EXPECT_EQ(write(ordered), R"({"b":1,"a":[1,2],"c":{},"d":[]})");
  EXPECT_EQ(write_pretty(ordered),
            "{\n  \"b\": 1,\n  \"a\": [\n    1,\n    2\n  ],\n  \"c\": {},\n  \"d\": []\n}");
  EXPECT_EQ(write_pretty(nlohmann::json("x")), "\"x\"");
}

TEST(JsonWriter, StringsAndNumbers) {
  struct Case {
    nlohmann::json value;
    const char* want;
  };
  const Case cases[] = {
      {"caf\xC3\xA9 \"q\" \\ / \b\f\n\r\t\x01\x1f\x7f",
       "\"caf\xC3\xA9 \\\"q\\\" \\\\ / \\b\\f\\n\\r\\t\\u0001\\u001f\x7f\""},
      {"a\xff"
       "b\xC3",
       "\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\""},
      {-5, "-5"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {2.0, "2.0"},
      {0.1, "0.1"},
      {-0.0, "-0.0"},
      {1e21, "1e21"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(write(c.value), c.want) << c.value.dump();
}

TEST(JsonWriter, FloatText) {
  struct Case {
    double value;
    const char* want;
  };
  for (auto [value, want] : std::initializer_list<Case>{
           {0.0, "0.0"},
           {2.0, "2.0"},
           {123.456, "123.456"},
           {1e15, "1000000000000000.0"},
           {1e16, "1e16"},
           {1.5e17, "1.5e17"},
           {1234567.0e9, "1234567000000000.0"},
           {1234567.0e10, "1.234567e16"},
           {0.0001, "0.0001"},
           {0.00001234, "0.00001234"},
           {1e-6, "1e-6"},
           {-1.5e-7, "-1.5e-7"},
           {1.7976931348623157e308, "1.7976931348623157e308"},
           {5e-324, "5e-324"},
       }) {
    EXPECT_EQ(float_text(value), want) << want;
  }
}

TEST(JsonWriter, QuotedForm) {
  struct Case {
    const char* text;
    const char* want;
  };
  for (auto [text, want] : std::initializer_list<Case>{
           {"blue", "\"blue\""},
           {"a\"b\\c 'd'", "\"a\\\"b\\\\c 'd'\""},
           {"\n\r\t", "\"\\n\\r\\t\""},
           {"\x01\x1f\x7f", "\"\\u{1}\\u{1f}\\u{7f}\""},
           {"\xC2\x85 \xC3\xA9", "\"\\u{85} \xC3\xA9\""},
           // Combining marks and characters that do not print; letters, symbols and emoji print.
           {"e\xCC\x81", "\"e\\u{301}\""},
           {"a\xC2\xA0" "b\xC2\xAD" "c", "\"a\\u{a0}b\\u{ad}c\""},
           {"\xE2\x80\x8B\xE2\x80\xA8\xEF\xBB\xBF", "\"\\u{200b}\\u{2028}\\u{feff}\""},
           {"\xE0\xA4\x95\xE0\xA5\x8D", "\"\xE0\xA4\x95\\u{94d}\""},  // virama after ka
           {"\xE2\x82\xB9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
            "\"\xE2\x82\xB9 \xE6\x97\xA5 \xF0\x9F\x98\x80\""},
           {"\xEE\x80\x80\xF3\xA0\x80\xA0", "\"\\u{e000}\\u{e0020}\""},
           {"x\xFFy", "\"x\xFFy\""},  // not UTF-8: the byte goes through
       }) {
    EXPECT_EQ(quote(text), want) << text;
  }
  EXPECT_EQ(quote(std::string_view("a\0b", 3)), "\"a\\0b\"");
}

TEST(JsonWriter, WrittenTextReadsBackAsTheSameValue) {
  const auto value = nlohmann::json::parse(
      R"({"s": "\u00e9\ud83d\ude00\n", "n": [-1, 18446744073709551615, 0.1, 1e300, -0.0],
          "o": {"z": {}, "a": [[], null, false]}})");
  for (const auto& text : {write(value), write_pretty(value)}) {
    const auto back = decode<nlohmann::json>(text);
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, value);
  }
}

}  // namespace
}  // namespace zolt::json
