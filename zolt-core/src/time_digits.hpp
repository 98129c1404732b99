#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace zolt::detail {

// The value of exactly `count` ASCII digits at `pos`; nothing when the text is shorter or holds
// anything else there (a sign included).
constexpr std::optional<int> read_digits(std::string_view text, std::size_t pos,
                                         std::size_t count) {
  if (pos > text.size() || text.size() - pos < count) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace zolt::detail
