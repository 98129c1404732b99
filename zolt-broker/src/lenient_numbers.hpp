#pragma once
// Number conversions of the lenient broker readers.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zolt::broker::detail {

// Toward zero, saturating at the 64-bit limits; NaN gives 0.
std::int64_t truncate_to_i64(double value);
std::int64_t saturate_to_i64(std::uint64_t value);
// A floating-point text: optional sign, digits with an optional fraction and exponent, or
// inf, infinity, nan in any letter case. A magnitude beyond the double range reads as infinite,
// one below it as zero.
std::optional<double> parse_float(std::string_view text);
// An optional sign and one or more ASCII digits, nothing else, within the 64-bit range.
std::optional<std::int64_t> parse_whole_integer(std::string_view text);

}  // namespace zolt::broker::detail
