#pragma once
// Lenient readers of broker JSON: one odd field never fails a whole reply. A missing or
// unreadable number reads as zero, a missing or unreadable text as absent. `value` is null for
// a field that is missing.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/decimal.hpp>

namespace zolt::broker {

// The member's text: a string as it is, a number as the JSON writer prints it ("12345", "2.0",
// "1e21"); absent for a missing key, a non-object, null, a boolean, an array or an object.
std::optional<std::string> json_field_string(const nlohmann::json& value, std::string_view key);
// A number through its printed text (0.1 is exactly 0.1, 2.0 keeps one fractional digit, 1e21
// is 10^21); a string trimmed, in plain notation only. Zero otherwise.
Decimal json_decimal(const nlohmann::json* value);
// An integer (saturating), a float truncated toward zero, a trimmed string read as a float
// ("1.5e2" is 150). Zero otherwise, NaN included.
std::int64_t json_i64(const nlohmann::json* value);

}  // namespace zolt::broker
