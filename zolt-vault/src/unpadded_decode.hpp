#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace zolt::vault {

inline constexpr std::string_view kBase32Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
inline constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Strict unpadded base 32 or base 64 (by the alphabet's size): only the alphabet's characters,
// no length that leaves a whole character over, and the unused low bits of the last character
// zero.
std::optional<std::vector<unsigned char>> decode_unpadded(std::string_view text,
                                                          std::string_view alphabet);

}  // namespace zolt::vault
