#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <zolt/core/json_document.hpp>
#include <zolt/core/json_reader.hpp>

namespace zolt::json {
namespace {

std::string parse_error(std::string_view text) {
  auto document = Document::parse(text);
  return document ? "ok" : document.error().text();
}

TEST(JsonParse, MalformedTextsGiveTheReadersSentence) {
  struct Case {
    std::string text;
    const char* want;
  };
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"x", "expected value at line 1 column 1"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{}  x", "trailing characters at line 1 column 5"},
      {"{\"a\":1}x", "trailing characters at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[,1]", "expected value at line 1 column 2"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trux", "expected ident at line 1 column 4"},
      {"nulx", "expected ident at line 1 column 4"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-x", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"1e400", "number out of range at line 1 column 5"},
      {"[-" + std::string(400, '9') + "]", "number out of range at line 1 column 402"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"\\", "EOF while parsing a string at line 1 column 2"},
      {"\"a\\x\"", "invalid escape at line 1 column 4"},
      {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
      {"\"\\u12\"", "EOF while parsing a string at line 1 column 6"},
      {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"a\tb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", "expected `:` at line 3 column 7"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
      {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 5"},
      {std::string(128, '['), "recursion limit exceeded at line 1 column 128"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_error(c.text), c.want) << c.text;
}

TEST(JsonParse, ReadsEveryKindOfValue) {
  EXPECT_EQ(parse_error(std::string(127, '[') + std::string(127, ']')), "ok");
  EXPECT_EQ(parse_error(" \t\r\n{} \t\r\n"), "ok");

  struct NumberCase {
    const char* text;
    Kind kind;
  };
  for (auto [text, kind] : std::initializer_list<NumberCase>{
           {"0", Kind::Unsigned},
           {"18446744073709551615", Kind::Unsigned},
           {"-9223372036854775808", Kind::Signed},
           {"-0", Kind::Float},
           {"18446744073709551616", Kind::Float},
           {"-9223372036854775809", Kind::Float},
           {"2.0", Kind::Float},
           {"1E2", Kind::Float},
       }) {
    EXPECT_EQ(Document::parse(text)->root().kind(), kind) << text;
  }
  EXPECT_EQ(Document::parse("18446744073709551615")->root().unsigned_value(),
            18446744073709551615ULL);
  EXPECT_TRUE(std::signbit(Document::parse("-0")->root().float_value()));
  EXPECT_EQ(Document::parse("1e-400")->root().float_value(), 0.0);
  EXPECT_EQ(Document::parse("18446744073709551616")->root().float_value(), 18446744073709551616.0);

  EXPECT_EQ(Document::parse(R"("\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")")->root().string_value(),
            "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(Document::parse("\"caf\xC3\xA9\"")->root().string_value(), "caf\xC3\xA9");
}

TEST(JsonParse, KeepsRepeatedKeysAndTheirPlaces) {
  const auto document = Document::parse(R"({"a": 1, "a": [2]})");
  ASSERT_TRUE(document);
  const auto root = document->root();
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root.key(1), "a");
  EXPECT_EQ(root.value(1).kind(), Kind::Array);
  // A generic copy keeps the last occurrence, as a value parsed elsewhere does.
  EXPECT_EQ(root.to_json(), nlohmann::json::parse(R"({"a": [2]})"));
}

}  // namespace
}  // namespace zolt::json
