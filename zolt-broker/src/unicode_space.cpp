#include "unicode_space.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <zolt/core/json_text.hpp>

namespace zolt::broker::detail {

namespace {

// The code points with the White_Space property; each takes at most three bytes.
constexpr std::array<char32_t, 25> kSpaces = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// Whether the valid sequence of `length` bytes at `index` is a white-space character.
bool is_space_at(std::string_view text, std::size_t index, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[index + i]); };
  char32_t code = 0;
  switch (length) {
    case 1:
      code = byte(0);
      break;
    case 2:
      code = (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
      break;
    case 3:
      code = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
      break;
    default:
      return false;
  }
  return std::ranges::find(kSpaces, code) != kSpaces.end();
}

bool is_continuation(char c) { return (static_cast<std::uint8_t>(c) & 0xC0u) == 0x80u; }

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
  while (!text.empty()) {
    const auto length = json::utf8_sequence_length(text, 0);
    if (!is_space_at(text, 0, length)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 3 && is_continuation(text[start])) --start;
    const auto length = json::utf8_sequence_length(text, start);
    if (length != text.size() - start || !is_space_at(text, start, length)) break;
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace zolt::broker::detail
