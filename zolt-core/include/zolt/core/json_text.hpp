#pragma once
// Small text forms shared by the JSON reader's messages and the JSON writers.
#include <cstddef>
#include <string>
#include <string_view>

namespace zolt::json {

// `text` as a quoted string literal: between double quotes, with \" and \\ for a double quote and
// a backslash, \n \r \t \0 for those characters, and \u{hex} (lower-case, no padding) for every
// other character that does not print (controls, format characters, separators, spaces but
// U+0020, private use, unassigned) and for combining marks. Single quotes and every other
// character stay as they are; bytes that are not UTF-8 go through unchanged. `unknown mode
// "x\ty"` and the reader's `string "x"` use it.
std::string quote(std::string_view text);

// The shortest text that reads back as the same double: whole values keep a fraction ("2.0"),
// magnitudes from 1e-5 up to below 1e16 are written positionally ("0.0001", "123.45"), others
// with an exponent ("1e21", "1.5e-7", "1e16"). Negative zero is "-0.0"; not-a-number and the
// infinities are "NaN", "inf" and "-inf" (JSON cannot hold them; the writers put null instead).
std::string float_text(double value);

// The byte length of the valid UTF-8 sequence that starts at `text[index]`, or 0 when the bytes
// there are not one (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t utf8_sequence_length(std::string_view text, std::size_t index);

}  // namespace zolt::json
