#include <algorithm>
#include <array>
#include <cstddef>
#include <zolt/core/json_text.hpp>
#include <zolt/core/unicode_space.hpp>

namespace zolt {
namespace {

constexpr std::array<char32_t, 25> kSpaces = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// The code point of the valid sequence of `length` bytes at `index`.
char32_t code_point_at(std::string_view text, std::size_t index, std::size_t length) {
  constexpr std::array<unsigned char, 5> kLeadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};
  auto code = static_cast<char32_t>(static_cast<unsigned char>(text[index]) & kLeadBits[length]);
  for (std::size_t k = 1; k < length; ++k) {
    code = code << 6 | (static_cast<unsigned char>(text[index + k]) & 0x3Fu);
  }
  return code;
}

// The byte length of the white-space character at `index`, or 0 when there is none there.
std::size_t space_length(std::string_view text, std::size_t index) {
  const auto length = json::utf8_sequence_length(text, index);
  if (length == 0 || !is_unicode_space(code_point_at(text, index, length))) return 0;
  return length;
}

struct Word {
  std::size_t begin;
  std::size_t end;  // begin == end: no word is left
};

// The first word that starts at or after `index`.
Word next_word(std::string_view text, std::size_t index) {
  while (index < text.size()) {
    const auto space = space_length(text, index);
    if (space == 0) break;
    index += space;
  }
  const auto begin = index;
  while (index < text.size() && space_length(text, index) == 0) {
    index += std::max<std::size_t>(1, json::utf8_sequence_length(text, index));
  }
  return {begin, index};
}

}  // namespace

bool is_unicode_space(char32_t code) { return std::ranges::find(kSpaces, code) != kSpaces.end(); }

std::string_view trim_unicode_space(std::string_view text) {
  const auto first = next_word(text, 0);
  auto end = first.end;
  for (auto word = first; word.begin != word.end; word = next_word(text, word.end)) end = word.end;
  return text.substr(first.begin, end - first.begin);
}

std::vector<std::string_view> split_unicode_space(std::string_view text) {
  std::vector<std::string_view> words;
  for (auto word = next_word(text, 0); word.begin != word.end; word = next_word(text, word.end)) {
    words.push_back(text.substr(word.begin, word.end - word.begin));
  }
  return words;
}

}  // namespace zolt
