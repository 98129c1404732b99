#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/unicode_space.hpp>

namespace zolt {
namespace {

TEST(UnicodeSpace, KnowsTheWhiteSpaceCodePoints) {
  for (const char32_t code : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029,
                              0x202F, 0x205F, 0x3000}) {
    EXPECT_TRUE(is_unicode_space(code)) << std::hex << static_cast<unsigned>(code);
  }
  // Format characters and separators that look blank but are not white space.
  for (const char32_t code :
       {0x00, 0x08, 0x0E, 0x1C, 0x1F, 0x41, 0x84, 0x180E, 0x200B, 0x2060, 0xFEFF, 0x3001}) {
    EXPECT_FALSE(is_unicode_space(code)) << std::hex << static_cast<unsigned>(code);
  }
}

TEST(UnicodeSpace, TrimsAndSplitsOnWhiteSpaceOnly) {
  struct Case {
    std::string text;
    std::string_view trimmed;
    std::vector<std::string_view> words;
  };
  const std::vector<Case> cases = {
      {"", "", {}},
      {" \t\r\n\v\f", "", {}},
      {"\xC2\xA0NIFTY\xE3\x80\x80PUT\xE2\x80\xAF", "NIFTY\xE3\x80\x80PUT", {"NIFTY", "PUT"}},
      {"\xC2\x85p\xE1\x9A\x80q\xE2\x80\xA8r\xE2\x81\x9F",
       "p\xE1\x9A\x80q\xE2\x80\xA8r",
       {"p", "q", "r"}},
      // A zero-width space, a lone no-break-space byte and an overlong space are not white space.
      {"\xE2\x80\x8Bp q\xE2\x80\x8B",
       "\xE2\x80\x8Bp q\xE2\x80\x8B",
       {"\xE2\x80\x8Bp", "q\xE2\x80\x8B"}},
      {"\xA0x \xC2", "\xA0x \xC2", {"\xA0x", "\xC2"}},
      {" \xC0\xA0 ", "\xC0\xA0", {"\xC0\xA0"}},
      // A space right after a truncated sequence is still one.
      {"x\xE3\x80\xE3\x80\x80", "x\xE3\x80", {"x\xE3\x80"}},
      {std::string("x\0y ", 4), std::string_view("x\0y", 3), {std::string_view("x\0y", 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_unicode_space(c.text), c.trimmed) << c.text;
    EXPECT_EQ(split_unicode_space(c.text), c.words) << c.text;
  }
}

}  // namespace
}  // namespace zolt
