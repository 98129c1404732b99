// Decimal text: parsing in plain and scientific notation, the plain text, floats.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <zolt/core/decimal.hpp>

#include "decimal_wide.hpp"

namespace zolt {
namespace {

using detail::DecimalAccess;
using detail::UInt128;
using detail::Wide;

// Digits kept from a text; anything beyond lies far below the 29 digits a coefficient holds, and
// only its being nonzero matters.
constexpr int kKeptDigits = 60;
constexpr int kCoefficientDigits = 29;
// Exponents saturate here: far beyond any range, and small enough for scale arithmetic.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000;

// The digits of a plain numeral: value = digits * 10^-scale (+ sticky below the last digit).
struct Mantissa {
  bool negative = false;
  Wide digits;
  int significant = 0;
  std::int64_t scale = 0;
  bool sticky = false;
};

std::expected<Mantissa, std::string_view> read_mantissa(std::string_view text) {
  Mantissa m;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    m.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool any_digit = false;
  bool after_point = false;
  for (const char c : text) {
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::unexpected(kDecimalBadCharacter);
    any_digit = true;
    const int digit = c - '0';
    if (m.significant == kKeptDigits) {
      m.sticky = m.sticky || digit != 0;
      if (!after_point) --m.scale;
      continue;
    }
    if (m.significant > 0 || digit != 0) {
      m.digits.multiply(std::uint64_t{10}).add(Wide(static_cast<UInt128>(digit)));
      ++m.significant;
    }
    if (after_point) ++m.scale;
  }
  if (!any_digit) return std::unexpected(kDecimalNoDigits);
  return m;
}

std::optional<std::int64_t> read_exponent(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t exponent = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
  }
  return negative ? -exponent : exponent;
}

std::expected<Decimal, std::string> to_decimal(Mantissa m, std::int64_t exponent) {
  auto scale = m.scale - exponent;
  if (scale < 0) {
    if (m.significant > 0) {
      if (m.significant - scale > kCoefficientDigits) {
        return std::unexpected(std::string(kDecimalOverflow));
      }
      m.digits.shift_digits_up(-scale);
    }
    scale = 0;
  }
  const auto d = DecimalAccess::fit({m.negative, m.digits, scale, m.sticky});
  if (!d) return std::unexpected(std::string(kDecimalOverflow));
  return *d;
}

// The digits of a magnitude without leading zeros ("0" for zero); `out` holds 40 characters.
std::size_t write_digits(UInt128 magnitude, char* out) {
  constexpr std::uint64_t kChunk = detail::kPow10[detail::kMaxPow10Exponent];
  if (magnitude < kChunk) {
    return static_cast<std::size_t>(
        std::to_chars(out, out + 40, static_cast<std::uint64_t>(magnitude)).ptr - out);
  }
  char* const head =
      std::to_chars(out, out + 40, static_cast<std::uint64_t>(magnitude / kChunk)).ptr;
  auto low = static_cast<std::uint64_t>(magnitude % kChunk);
  for (char* p = head + detail::kMaxPow10Exponent; p != head; low /= 10) {
    *--p = static_cast<char>('0' + low % 10);
  }
  return static_cast<std::size_t>(head + detail::kMaxPow10Exponent - out);
}

}  // namespace

std::expected<Decimal, std::string> Decimal::parse(std::string_view text) {
  if (text.empty()) return std::unexpected(std::string(kDecimalEmpty));
  const auto mantissa = read_mantissa(text);
  if (!mantissa) return std::unexpected(std::string(mantissa.error()));
  return to_decimal(*mantissa, 0);
}

std::expected<Decimal, std::string> Decimal::parse_scientific(std::string_view text) {
  if (text.empty()) return std::unexpected(std::string(kDecimalEmpty));
  const auto marker = text.find_first_of("eE");
  if (marker == std::string_view::npos) return std::unexpected(std::string(kDecimalNoExponent));
  const auto mantissa = read_mantissa(text.substr(0, marker));
  if (!mantissa) return std::unexpected(std::string(mantissa.error()));
  const auto exponent = read_exponent(text.substr(marker + 1));
  if (!exponent) return std::unexpected(std::string(kDecimalBadExponent));
  return to_decimal(*mantissa, *exponent);
}

std::expected<Decimal, std::string> Decimal::from_float(float value) {
  if (!std::isfinite(value)) return std::unexpected(std::string(kDecimalNotFinite));
  char buffer[64];
  const auto end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed).ptr;
  return parse(std::string_view(buffer, end));
}

Decimal f32_to_decimal(float value) { return Decimal::from_float(value).value_or(Decimal{}); }

std::string Decimal::text() const {
  char digits[40];
  const std::size_t count = write_digits(DecimalAccess::magnitude(*this), digits);
  std::string out;
  out.reserve(count + scale_ + 3);
  if (coefficient_ < 0) out.push_back('-');
  if (count > scale_) {
    out.append(digits, count - scale_);
  } else {
    out.push_back('0');
  }
  if (scale_ > 0) {
    out.push_back('.');
    if (count < scale_) out.append(scale_ - count, '0');
    const auto fraction = std::min<std::size_t>(count, scale_);
    out.append(digits + count - fraction, fraction);
  }
  return out;
}

double Decimal::to_double() const {
  // Through the text, so that the double is the one nearest the exact value.
  const auto t = text();
  double value = 0;
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) { return out << value.text(); }

}  // namespace zolt
