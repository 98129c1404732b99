#pragma once
// Decimals in JSON records: read from a JSON string holding a decimal in plain or exponent form
// ("245.50", "1e2"), or from a JSON number (an integer exactly, any other number through its
// shortest round-trip text, so 0.1 is exactly 0.1). Anything else is refused naming
// "a Decimal type representing a fixed-point number": an invalid type for null, a boolean, an
// array or an object, an invalid value for a string that is not decimal text or a number out of
// the decimal's range.
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>

namespace zolt {

json::JsonResult<Decimal> decode_json(json::Node value, std::type_identity<Decimal>);

}  // namespace zolt
