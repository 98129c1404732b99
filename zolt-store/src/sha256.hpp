#pragma once
// SHA-256 of a byte string, for the audit chain and the recovery key's check characters.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zolt::store::detail {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);
inline Sha256Digest sha256(std::string_view bytes) {
  return sha256(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Two lower-case hexadecimal digits per byte, high nibble first.
std::string lower_hex(std::span<const std::uint8_t> bytes);

}  // namespace zolt::store::detail
