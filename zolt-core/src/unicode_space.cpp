#include <algorithm>
#include <array>
#include <cstddef>
#include <zolt/core/unicode_space.hpp>
#include <zolt/core/utf8.hpp>

namespace zolt {
namespace {

constexpr std::array<char32_t, 25> kSpaces = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// The byte length of the white-space character at `index`, or 0 when there is none there.
std::size_t space_length(std::string_view text, std::size_t index) {
  const Utf8Step step = decode_utf8(text.substr(index));
  return step.valid && is_unicode_space(step.code_point) ? step.length : 0;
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
    index += decode_utf8(text.substr(index)).length;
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
