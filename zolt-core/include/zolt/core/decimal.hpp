#pragma once
// Exact decimal numbers for prices, money and P&L. Never a double for money.
#include <compare>
#include <concepts>
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zolt {

namespace detail {
class DecimalAccess;
}

// The parser's messages.
inline constexpr std::string_view kDecimalEmpty = "Invalid decimal: empty";
inline constexpr std::string_view kDecimalNoDigits = "Invalid decimal: no digits";
inline constexpr std::string_view kDecimalBadCharacter = "Invalid decimal: unexpected character";
inline constexpr std::string_view kDecimalNoExponent = "Invalid decimal: missing exponent";
inline constexpr std::string_view kDecimalBadExponent = "Invalid decimal: invalid exponent";
inline constexpr std::string_view kDecimalOverflow = "Invalid decimal: out of range";
inline constexpr std::string_view kDecimalNotFinite = "Invalid decimal: not a finite number";
inline constexpr std::string_view kDecimalNotStringOrNumber =
    "Invalid decimal: not a JSON string or number";
// What a JSON reader expected when a value is not a decimal.
inline constexpr std::string_view kDecimalExpectation =
    "a Decimal type representing a fixed-point number";

// How a rounding treats the digits it drops.
enum class Rounding {
  HalfEven,    // to the nearest; an exact half to the even neighbour
  Floor,       // towards minus infinity
  TowardZero,  // drops them
};

// An exact decimal: a signed coefficient below 2^96 in magnitude and a scale of 0 to 28
// fractional digits. The scale shows in the text ("1.50" stays "1.50") but not in the value:
// 1.5 == 1.50 and ordering is by value.
//
// Sums, differences and products are exact; one whose scale passes 28 or whose coefficient passes
// 96 bits is rounded half-even to the largest scale that fits. A quotient is carried to as many
// digits as fit, rounded half-even, and stripped of trailing zeros (10 / 4 is 2.5). When not even
// the integer part fits, the checked_ operations give nothing and the operators throw
// std::overflow_error; division by zero gives nothing, or std::domain_error from operator/.
class Decimal {
 public:
  static constexpr std::uint32_t kMaxScale = 28;

  constexpr Decimal() = default;
  // Every 64-bit integer fits exactly, so the conversion is implicit.
  template <std::integral T>
  requires(!std::same_as<T, bool>) constexpr Decimal(T value) : coefficient_(value) {}

  // Plain notation: an optional sign, digits, an optional point and fraction (".5" and "5." are
  // read too); the written scale is kept. Fraction digits beyond what the type holds are rounded
  // half-even; an integer part beyond the range fails.
  static std::expected<Decimal, std::string> parse(std::string_view text);
  // Plain notation followed by e or E and a signed exponent: 1e3 is 1000, 2.5E-2 is 0.025.
  static std::expected<Decimal, std::string> parse_scientific(std::string_view text);
  // A 32-bit float through its shortest round-trip text in positional form: the float nearest
  // 100.05 gives 100.05. Fails for NaN, infinities and magnitudes beyond the range.
  static std::expected<Decimal, std::string> from_float(float value);
  // A JSON string holding a decimal in plain or exponent form, or a JSON number: an integer
  // exactly, any other number through its shortest round-trip text as the JSON writer prints it
  // (0.1 gives 0.1, 2.0 gives 2.0, 1e21 gives 10^21). The error is the parser's message; the
  // JSON reader words its own sentence around kDecimalExpectation.
  static std::expected<Decimal, std::string> from_json(const nlohmann::json& value);

  // Plain text at the value's own scale: "-0.05", "100.00"; never an exponent.
  std::string text() const;
  // For display only.
  double to_double() const;

  std::uint32_t scale() const { return scale_; }
  bool is_zero() const { return coefficient_ == 0; }
  int sign() const { return coefficient_ < 0 ? -1 : coefficient_ > 0 ? 1 : 0; }
  Decimal abs() const;
  Decimal operator-() const;

  std::optional<Decimal> checked_add(const Decimal& other) const;
  std::optional<Decimal> checked_sub(const Decimal& other) const;
  std::optional<Decimal> checked_mul(const Decimal& other) const;
  std::optional<Decimal> checked_div(const Decimal& other) const;

  // At most dp fractional digits; a value with fewer keeps its own scale.
  Decimal round_dp(std::uint32_t dp) const { return round_dp(dp, Rounding::HalfEven); }
  Decimal round_dp(std::uint32_t dp, Rounding rounding) const;
  // The nearest whole multiple of the tick, an exact half to the even multiple, at the tick's
  // scale (100.025 on 0.05 is 100.00). A zero tick, or a grid beyond the range, leaves the value
  // unchanged. A negative tick lays the same grid as its magnitude.
  Decimal round_to_tick(const Decimal& tick) const;
  // Without trailing fractional zeros; zero has scale 0.
  Decimal normalize() const;

  friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }
  friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b);

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
  Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

 private:
  friend class detail::DecimalAccess;
  __extension__ using Coefficient = __int128;

  Coefficient coefficient_ = 0;
  std::uint32_t scale_ = 0;
};

// Lenient reader of feed prices sent as 32-bit floats: zero for NaN, infinities and magnitudes
// beyond the range (a zero also stands for no value).
Decimal f32_to_decimal(float value);

std::ostream& operator<<(std::ostream& out, const Decimal& value);

// JSON hooks: a decimal is written as a JSON string of its text. Reading throws
// nlohmann::json::type_error; Decimal::from_json reports the same failure as a value.
template <class BasicJson>
void to_json(BasicJson& json, const Decimal& value) {
  json = value.text();
}
void from_json(const nlohmann::json& json, Decimal& value);

}  // namespace zolt
