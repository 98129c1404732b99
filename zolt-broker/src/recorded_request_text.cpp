#include <string>
#include <string_view>
#include <zolt/broker/recorded_request.hpp>
#include <zolt/core/unicode_space.hpp>

namespace zolt::broker {

std::string collapse_whitespace(std::string_view text) {
  std::string collapsed;
  for (auto word : split_unicode_space(text)) {
    if (word.find("://") != std::string_view::npos) word = word.substr(0, word.find('?'));
    if (!collapsed.empty()) collapsed += ' ';
    collapsed += word;
  }
  return collapsed;
}

}  // namespace zolt::broker
