#pragma once
// UTF-8 decoding shared by the JSON layer, the log writer and the vault. Invalid input
// is decoded the way the Unicode standard recommends: each maximal invalid subpart is one error.
#include <cstddef>
#include <string>
#include <string_view>

namespace zolt {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

struct Utf8Step {
  char32_t code_point;  // kReplacementCharacter when !valid
  std::size_t length;   // bytes consumed, at least 1
  bool valid;
};

// Decodes the code point at the start of a non-empty text.
Utf8Step decode_utf8(std::string_view text);

bool is_valid_utf8(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD; a valid text is returned as it came.
std::string to_valid_utf8(std::string text);

}  // namespace zolt
