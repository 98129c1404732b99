#include "unpadded_decode.hpp"

#include <bit>
#include <cstdint>

namespace zolt::vault {

std::optional<std::vector<unsigned char>> decode_unpadded(std::string_view text,
                                                          std::string_view alphabet) {
  const int bits_per_character = std::countr_zero(alphabet.size());
  std::vector<unsigned char> out;
  out.reserve(text.size() * bits_per_character / 8);
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (const char c : text) {
    const auto digit = alphabet.find(c);
    if (digit == std::string_view::npos) return std::nullopt;
    bits = (bits << bits_per_character) | static_cast<std::uint32_t>(digit);
    bit_count += bits_per_character;
    if (bit_count >= 8) {
      bit_count -= 8;
      out.push_back(static_cast<unsigned char>(bits >> bit_count));
    }
  }
  if (bit_count >= bits_per_character || (bits & ((1u << bit_count) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace zolt::vault
