#pragma once
// Unsigned 256-bit intermediates of decimal arithmetic and the rounding that brings them back to
// a 96-bit coefficient. Private to the decimal sources.
#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <optional>
#include <zolt/core/decimal.hpp>

namespace zolt::detail {

__extension__ using UInt128 = unsigned __int128;

inline constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();
inline constexpr int kMaxPow10Exponent = 19;

// Wide enough for a product of two coefficients (192 bits), a coefficient aligned by 10^28 for an
// addition, or a quotient carried to 57 digits. Callers keep values within those bounds.
class Wide {
 public:
  Wide() = default;
  explicit Wide(UInt128 value)
      : limbs_{static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64), 0, 0} {}

  Wide& multiply(std::uint64_t factor) {
    UInt128 carry = 0;
    for (auto& limb : limbs_) {
      const UInt128 part = static_cast<UInt128>(limb) * factor + carry;
      limb = static_cast<std::uint64_t>(part);
      carry = part >> 64;
    }
    return *this;
  }

  Wide& multiply(UInt128 factor) {
    Wide high = *this;
    high.multiply(static_cast<std::uint64_t>(factor >> 64));
    high.limbs_ = {0, high.limbs_[0], high.limbs_[1], high.limbs_[2]};
    multiply(static_cast<std::uint64_t>(factor));
    return add(high);
  }

  // Multiplies by 10^digits.
  Wide& shift_digits_up(std::int64_t digits) {
    for (; digits > kMaxPow10Exponent; digits -= kMaxPow10Exponent) {
      multiply(kPow10[kMaxPow10Exponent]);
    }
    return multiply(kPow10[static_cast<std::size_t>(digits)]);
  }

  Wide& add(const Wide& other) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const UInt128 sum = static_cast<UInt128>(limbs_[i]) + other.limbs_[i] + carry;
      limbs_[i] = static_cast<std::uint64_t>(sum);
      carry = static_cast<std::uint64_t>(sum >> 64);
    }
    return *this;
  }

  // Requires *this >= other.
  Wide& subtract(const Wide& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t subtrahend = other.limbs_[i] + borrow;
      borrow = (subtrahend < borrow || limbs_[i] < subtrahend) ? 1 : 0;
      limbs_[i] -= subtrahend;
    }
    return *this;
  }

  // Divides in place and returns the remainder.
  std::uint64_t divide(std::uint64_t divisor) {
    UInt128 remainder = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
      const UInt128 part = (remainder << 64) | *limb;
      *limb = static_cast<std::uint64_t>(part / divisor);
      remainder = part % divisor;
    }
    return static_cast<std::uint64_t>(remainder);
  }

  int bit_length() const {
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != 0) return static_cast<int>(64 * i + 64) - std::countl_zero(limbs_[i]);
    }
    return 0;
  }
  bool is_zero() const { return (limbs_[0] | limbs_[1] | limbs_[2] | limbs_[3]) == 0; }
  bool is_odd() const { return (limbs_[0] & 1) != 0; }
  bool fits_coefficient() const { return limbs_[3] == 0 && limbs_[2] == 0 && limbs_[1] >> 32 == 0; }
  UInt128 low() const { return (static_cast<UInt128>(limbs_[1]) << 64) | limbs_[0]; }

  friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
  }
  friend bool operator==(const Wide&, const Wide&) = default;

 private:
  std::array<std::uint64_t, 4> limbs_{};  // least significant first
};

// Divides a magnitude by 10^digits and says whether the dropped part makes it round away from
// zero. `sticky` marks a nonzero remainder below the magnitude's last digit; it needs at least
// one dropped digit to be weighed against a half.
bool drop_digits(Wide& magnitude, std::int64_t digits, bool sticky, bool negative,
                 Rounding rounding);

// An exact result: magnitude * 10^-scale, plus a nonzero remainder below its last digit when
// sticky (only with a scale past 28, so that at least one digit is dropped).
struct Exact {
  bool negative = false;
  Wide magnitude;
  std::int64_t scale = 0;
  bool sticky = false;
};

class DecimalAccess {
 public:
  // Rounds half-even to the largest scale of at most 28 whose coefficient fits 96 bits; nothing
  // when not even scale 0 fits.
  static std::optional<Decimal> fit(const Exact& exact);
  static Decimal make(bool negative, UInt128 magnitude, std::uint32_t scale);
  static bool negative(const Decimal& d) { return d.coefficient_ < 0; }
  static UInt128 magnitude(const Decimal& d) {
    return static_cast<UInt128>(d.coefficient_ < 0 ? -d.coefficient_ : d.coefficient_);
  }
};

}  // namespace zolt::detail
