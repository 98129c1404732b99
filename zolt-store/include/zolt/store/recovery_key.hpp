#pragma once
// The text forms from which the database key's recovery key is made: the key's 32 bytes in
// Crockford's base-32 alphabet (52 characters) followed by 4 check characters, so that a mistyped
// key is recognised before it is tried.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zolt::store {

inline constexpr std::string_view kCrockfordAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Five bits per character, most significant first; a last group of fewer than five bits is
// filled with zero bits on the right: ceil(8n / 5) characters for n bytes (0xFF gives "ZW").
std::string crockford_base32_encode(std::span<const std::uint8_t> bytes);

// The first 4 characters of the encoding of the first 3 bytes of the key's SHA-256 digest.
std::string recovery_key_check_chars(std::span<const std::uint8_t, 32> key);

}  // namespace zolt::store
