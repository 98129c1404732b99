#include <gtest/gtest.h>

#include <initializer_list>
#include <zolt/broker/json_fields.hpp>

namespace zolt::broker {
namespace {

using nlohmann::json;

// The member "v" of the JSON text, or none when it has no such member.
const json* member(const json& object) {
  const auto found = object.find("v");
  return found == object.end() ? nullptr : &*found;
}

TEST(JsonFieldString, TextsAndNumbersAsTheWriterPrintsThem) {
  struct Case {
    const char* object;
    std::optional<std::string> want;
  };
  for (const auto& [object, want] : std::initializer_list<Case>{
           {R"({"v":12345})", "12345"},
           {R"({"v":-7})", "-7"},
           {R"({"v":2.0})", "2.0"},
           {R"({"v":1e21})", "1e21"},
           {R"({"v":""})", ""},
           {R"({"v":" x "})", " x "},
           {R"({"v":null})", std::nullopt},
           {R"({"v":false})", std::nullopt},
           {R"({"v":[1]})", std::nullopt},
           {R"({"v":{}})", std::nullopt},
           {R"({"V":"x"})", std::nullopt},
           {R"(["v"])", std::nullopt},
       }) {
    EXPECT_EQ(json_field_string(json::parse(object), "v"), want) << object;
  }
}

TEST(JsonDecimal, ExactThroughTheDecimalText) {
  struct Case {
    const char* object;
    const char* want;
  };
  for (const auto& [object, want] : std::initializer_list<Case>{
           {R"({"v":0.1})", "0.1"},
           {R"({"v":100.0})", "100.0"},
           {R"({"v":2})", "2"},
           {R"({"v":-3})", "-3"},
           {R"({"v":" 245.50 "})", "245.50"},
           {R"({"v":"\u00a0245.50\u2003"})", "245.50"},
           {R"({"v":"1e3"})", "0"},
           {R"({"v":1e21})", "1000000000000000000000"},
           {R"({"v":"abc"})", "0"},
           {R"({"v":true})", "0"},
           {R"({"v":null})", "0"},
           {R"({"v":[1]})", "0"},
           {R"({})", "0"},
       }) {
    EXPECT_EQ(json_decimal(member(json::parse(object))).text(), want) << object;
  }
}

TEST(JsonI64, IntegersFloatsAndNumericTextsSaturating) {
  struct Case {
    const char* object;
    std::int64_t want;
  };
  for (const auto& [object, want] : std::initializer_list<Case>{
           {R"({"v":18446744073709551615})", 9223372036854775807},
           {R"({"v":-42})", -42},
           {R"({"v":-7.9})", -7},
           {R"({"v":1e300})", 9223372036854775807},
           {R"({"v":" 15 "})", 15},
           {R"({"v":" 12.9 "})", 12},
           {R"({"v":"-12.9"})", -12},
           {R"({"v":"1.5e2"})", 150},
           {R"({"v":"1e3"})", 1000},
           {R"({"v":"-Infinity"})", INT64_MIN},
           {R"({"v":"NaN"})", 0},
           {R"({"v":"abc"})", 0},
           {R"({"v":"+-1"})", 0},
           {R"({"v":null})", 0},
           {R"({})", 0},
       }) {
    EXPECT_EQ(json_i64(member(json::parse(object))), want) << object;
  }
}

}  // namespace
}  // namespace zolt::broker
