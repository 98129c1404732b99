#include "time_scanner.hpp"

#include <zolt/strategy/time_of_day.hpp>

namespace zolt::strategy::detail {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void TimeScanner::skip_blanks() {
  while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
}

bool TimeScanner::accept(char c) {
  if (at_ == text_.size() || text_[at_] != c) return false;
  ++at_;
  return true;
}

Scanned<void> TimeScanner::expect(char c) {
  if (accept(c)) return {};
  return std::unexpected(fault_here());
}

Scanned<std::uint32_t> TimeScanner::number(std::size_t min_digits, std::size_t max_digits) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  while (digits < max_digits && at_ < text_.size() && is_digit(text_[at_])) {
    value = value * 10 + static_cast<std::uint32_t>(text_[at_++] - '0');
    ++digits;
  }
  if (digits < min_digits) return std::unexpected(fault_here());
  return value;
}

Scanned<std::uint32_t> TimeScanner::fraction() {
  if (at_ == text_.size() || !is_digit(text_[at_])) return std::unexpected(fault_here());
  std::uint32_t nanos = 0;
  std::uint32_t scale = 100'000'000;
  for (; at_ < text_.size() && is_digit(text_[at_]); ++at_) {
    nanos += static_cast<std::uint32_t>(text_[at_] - '0') * scale;
    scale /= 10;
  }
  return nanos;
}

Scanned<void> TimeScanner::finish() const {
  if (at_ == text_.size()) return {};
  return std::unexpected(kTimeTrailing);
}

std::string_view TimeScanner::fault_here() const {
  return at_ == text_.size() ? kTimeTooShort : kTimeInvalidCharacters;
}

}  // namespace zolt::strategy::detail
