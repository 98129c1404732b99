#include "plain_float.hpp"

#include "lenient_numbers.hpp"

namespace zolt::broker::detail {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of digits at the front of `text`.
std::size_t digit_run(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && is_digit(text[count])) ++count;
  return count;
}

bool is_plain_notation(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  auto digits = digit_run(text);
  text.remove_prefix(digits);
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    const auto fraction = digit_run(text);
    digits += fraction;
    text.remove_prefix(fraction);
  }
  if (digits == 0) return false;
  if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const auto exponent = digit_run(text);
    if (exponent == 0) return false;
    text.remove_prefix(exponent);
  }
  return text.empty();
}

}  // namespace

std::optional<double> parse_plain_float(std::string_view text) {
  if (!is_plain_notation(text)) return std::nullopt;
  return parse_float(text);
}

}  // namespace zolt::broker::detail
