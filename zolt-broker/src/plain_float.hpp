#pragma once
#include <optional>
#include <string_view>

namespace zolt::broker::detail {

// A number in plain decimal notation: an optional sign, digits with an optional fraction (".5"
// and "5." included), an optional exponent. Nothing else: no blanks, no "inf" or "nan", no hex.
// A magnitude beyond the double range reads as infinite.
std::optional<double> parse_plain_float(std::string_view text);

}  // namespace zolt::broker::detail
