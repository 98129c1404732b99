#include <gtest/gtest.h>

#include <initializer_list>
#include <zolt/core/utf8.hpp>

namespace zolt {
namespace {

TEST(Utf8, EachMaximalInvalidSubpartBecomesOneReplacement) {
  struct Case {
    const char* input;
    const char* want;
  };
  for (auto [input, want] : std::initializer_list<Case>{
           {"plain \u00e9\u20ac\U0001F600", "plain \u00e9\u20ac\U0001F600"},
           {"a\xff"
            "b",
            "a\uFFFD"
            "b"},
           {"\xe2\x82"
            "A",
            "\uFFFD"
            "A"},                                             // truncated three-byte sequence
           {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate is never valid
           {"\xc0\xaf", "\uFFFD\uFFFD"},                      // overlong
           {"end \xf0\x9f\x98", "end \uFFFD"},                // cut off at the end
           {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
       }) {
    EXPECT_EQ(to_valid_utf8(input), want) << input;
    EXPECT_EQ(is_valid_utf8(input), std::string_view(input) == want) << input;
  }
}

}  // namespace
}  // namespace zolt
