#include <algorithm>
#include <zolt/broker/recorded_request.hpp>
#include <zolt/core/json_text.hpp>

#include "recorded_request_words.hpp"
#include "unicode_space.hpp"

namespace zolt::broker {

namespace detail {

std::vector<std::string_view> unicode_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  bool in_word = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto length = std::max<std::size_t>(1, json::utf8_sequence_length(text, at));
    // A character is white space when trimming leaves nothing of it.
    const bool space = trim_unicode_space(text.substr(at, length)).empty();
    if (space && in_word) words.push_back(text.substr(start, at - start));
    if (!space && !in_word) start = at;
    in_word = !space;
    at += length;
  }
  if (in_word) words.push_back(text.substr(start));
  return words;
}

}  // namespace detail

std::string collapse_whitespace(std::string_view text) {
  std::string collapsed;
  for (auto word : detail::unicode_words(text)) {
    if (word.find("://") != std::string_view::npos) word = word.substr(0, word.find('?'));
    if (!collapsed.empty()) collapsed += ' ';
    collapsed += word;
  }
  return collapsed;
}

}  // namespace zolt::broker
