// Decimal arithmetic, comparison and rounding.
#include <algorithm>
#include <stdexcept>
#include <zolt/core/decimal.hpp>

#include "decimal_wide.hpp"

namespace zolt {
namespace detail {
namespace {

// 2^256 < 10^78: dropping that many digits leaves nothing and less than a half.
constexpr std::int64_t kWideDigits = 78;

}  // namespace

bool drop_digits(Wide& magnitude, std::int64_t digits, bool sticky, bool negative,
                 Rounding rounding) {
  if (digits == 0) return false;
  if (digits >= kWideDigits) {
    const bool dropped_any = sticky || !magnitude.is_zero();
    magnitude = Wide();
    return rounding == Rounding::Floor && negative && dropped_any;
  }
  bool below_top = sticky;  // a nonzero digit below the top chunk of dropped digits
  for (; digits > kMaxPow10Exponent; digits -= kMaxPow10Exponent) {
    below_top = magnitude.divide(kPow10[kMaxPow10Exponent]) != 0 || below_top;
  }
  const std::uint64_t top = magnitude.divide(kPow10[static_cast<std::size_t>(digits)]);
  const std::uint64_t half = 5 * kPow10[static_cast<std::size_t>(digits - 1)];
  switch (rounding) {
    case Rounding::HalfEven:
      return top != half ? top > half : below_top || magnitude.is_odd();
    case Rounding::Floor:
      return negative && (top != 0 || below_top);
    case Rounding::TowardZero:
      return false;
  }
  return false;
}

std::optional<Decimal> DecimalAccess::fit(const Exact& exact) {
  // Dropping fewer than (bits - 97) * log10(2) digits cannot bring a magnitude below 2^96.
  const std::int64_t least_drop = std::max(0, exact.magnitude.bit_length() - 97) * 30102 / 100000;
  const std::int64_t max_scale = Decimal::kMaxScale;
  for (auto drop = std::max({std::int64_t{0}, exact.scale - max_scale, least_drop});
       drop <= exact.scale; ++drop) {
    Wide magnitude = exact.magnitude;
    if (drop_digits(magnitude, drop, exact.sticky, exact.negative, Rounding::HalfEven)) {
      magnitude.add(Wide(1));
    }
    if (magnitude.fits_coefficient()) {
      return make(exact.negative, magnitude.low(), static_cast<std::uint32_t>(exact.scale - drop));
    }
  }
  return std::nullopt;
}

Decimal DecimalAccess::make(bool negative, UInt128 magnitude, std::uint32_t scale) {
  Decimal d;
  d.coefficient_ = static_cast<Decimal::Coefficient>(magnitude);
  if (negative) d.coefficient_ = -d.coefficient_;
  d.scale_ = scale;
  return d;
}

}  // namespace detail

namespace {

using detail::DecimalAccess;
using detail::Exact;
using detail::kMaxPow10Exponent;
using detail::kPow10;
using detail::UInt128;
using detail::Wide;

// One guard digit past the largest scale, so that a quotient rounds once and correctly.
constexpr std::int64_t kGuardScale = Decimal::kMaxScale + 1;

Wide aligned(const Decimal& d, std::uint32_t scale) {
  return Wide(DecimalAccess::magnitude(d)).shift_digits_up(scale - d.scale());
}

std::optional<Decimal> sum(const Decimal& a, const Decimal& b, bool negate_b) {
  const auto scale = std::max(a.scale(), b.scale());
  Wide x = aligned(a, scale);
  Wide y = aligned(b, scale);
  const bool x_negative = DecimalAccess::negative(a);
  const bool y_negative = DecimalAccess::negative(b) != negate_b;
  if (x_negative == y_negative) return DecimalAccess::fit({x_negative, x.add(y), scale});
  if (x >= y) return DecimalAccess::fit({x_negative, x.subtract(y), scale});
  return DecimalAccess::fit({y_negative, y.subtract(x), scale});
}

Decimal require(std::optional<Decimal> result) {
  if (!result) throw std::overflow_error("decimal overflow");
  return *result;
}

}  // namespace

Decimal Decimal::abs() const { return coefficient_ < 0 ? -*this : *this; }

Decimal Decimal::operator-() const {
  Decimal d = *this;
  d.coefficient_ = -d.coefficient_;
  return d;
}

std::optional<Decimal> Decimal::checked_add(const Decimal& other) const {
  return sum(*this, other, false);
}

std::optional<Decimal> Decimal::checked_sub(const Decimal& other) const {
  return sum(*this, other, true);
}

std::optional<Decimal> Decimal::checked_mul(const Decimal& other) const {
  Wide product(DecimalAccess::magnitude(*this));
  product.multiply(DecimalAccess::magnitude(other));
  return DecimalAccess::fit({(coefficient_ < 0) != (other.coefficient_ < 0), product,
                             std::int64_t{scale_} + other.scale_});
}

std::optional<Decimal> Decimal::checked_div(const Decimal& other) const {
  if (other.is_zero()) return std::nullopt;
  const UInt128 dividend = DecimalAccess::magnitude(*this);
  const UInt128 divisor = DecimalAccess::magnitude(other);
  // The quotient is dividend / divisor * 10^shift; its digits are carried to the guard scale.
  const std::int64_t shift = std::int64_t{other.scale_} - scale_;
  const UInt128 whole = dividend / divisor;
  if (shift > 0 && !Wide(whole).shift_digits_up(shift).fits_coefficient()) return std::nullopt;
  Wide digits(whole);
  UInt128 remainder = dividend % divisor;
  // remainder * 10^step must stay below 2^128.
  const std::int64_t max_step = divisor >> 64 == 0 ? kMaxPow10Exponent : 9;
  for (auto left = kGuardScale + shift; left > 0;) {
    const auto step = std::min(left, max_step);
    left -= step;
    remainder *= kPow10[static_cast<std::size_t>(step)];
    digits.multiply(kPow10[static_cast<std::size_t>(step)]).add(Wide(remainder / divisor));
    remainder %= divisor;
  }
  const auto quotient = DecimalAccess::fit(
      {(coefficient_ < 0) != (other.coefficient_ < 0), digits, kGuardScale, remainder != 0});
  if (!quotient) return std::nullopt;
  return quotient->normalize();
}

Decimal Decimal::round_dp(std::uint32_t dp, Rounding rounding) const {
  if (dp >= scale_) return *this;
  const bool negative = coefficient_ < 0;
  Wide magnitude(DecimalAccess::magnitude(*this));
  if (detail::drop_digits(magnitude, scale_ - dp, false, negative, rounding)) {
    magnitude.add(Wide(1));
  }
  // Having dropped a digit, the magnitude has room for the rounding.
  return DecimalAccess::make(negative, magnitude.low(), dp);
}

Decimal Decimal::round_to_tick(const Decimal& tick) const {
  if (tick.is_zero()) return *this;
  const auto ticks = checked_div(tick);
  if (!ticks) return *this;
  // A quotient with a fraction lies far below the largest coefficient, so rounding it fits.
  return ticks->round_dp(0).checked_mul(tick).value_or(*this);
}

Decimal Decimal::normalize() const {
  Decimal d = *this;
  while (d.scale_ > 0 && d.coefficient_ % 10 == 0) {
    d.coefficient_ /= 10;
    --d.scale_;
  }
  return d;
}

std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
  if (a.scale_ == b.scale_) return a.coefficient_ <=> b.coefficient_;
  if (a.sign() != b.sign()) return a.sign() <=> b.sign();
  const auto scale = std::max(a.scale_, b.scale_);
  const auto by_magnitude = aligned(a, scale) <=> aligned(b, scale);
  return a.coefficient_ < 0 ? 0 <=> by_magnitude : by_magnitude;
}

Decimal operator+(const Decimal& a, const Decimal& b) { return require(a.checked_add(b)); }
Decimal operator-(const Decimal& a, const Decimal& b) { return require(a.checked_sub(b)); }
Decimal operator*(const Decimal& a, const Decimal& b) { return require(a.checked_mul(b)); }

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.is_zero()) throw std::domain_error("decimal division by zero");
  return require(a.checked_div(b));
}

}  // namespace zolt
