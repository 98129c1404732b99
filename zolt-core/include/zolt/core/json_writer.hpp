#pragma once
// JSON text from generic values. nlohmann::json keeps object members in ascending byte order of
// their names (documents assembled as generic values); nlohmann::ordered_json keeps them in the
// order they were added (records written field by field).
//
// Strings: \" \\ \b \f \n \r \t, \u00XX (lower-case hex) for other control characters below
// U+0020, every other character as UTF-8; bytes that are not UTF-8 become U+FFFD. Integers in
// plain digits; doubles as float_text() writes them ("2.0", "0.1", "1e21"), not-a-number and
// the infinities as null.
#include <nlohmann/json.hpp>
#include <string>

namespace zolt::json {

// Compact: no white space between tokens.
std::string write(const nlohmann::json& value);
std::string write(const nlohmann::ordered_json& value);

// Indented: each member and element on its own line, two spaces per level, a blank after each
// colon, "[]" and "{}" for empty containers, no line break after the last closing bracket.
std::string write_pretty(const nlohmann::json& value);
std::string write_pretty(const nlohmann::ordered_json& value);

}  // namespace zolt::json
