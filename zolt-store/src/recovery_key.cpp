#include <zolt/store/recovery_key.hpp>

#include "sha256.hpp"

namespace zolt::store {
namespace {

constexpr std::size_t kCheckChars = 4;
constexpr std::size_t kCheckDigestBytes = 3;

}  // namespace

std::string crockford_base32_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() * 8 + 4) / 5);
  std::uint32_t buffer = 0;  // bits not written yet, in its low `pending` bits
  int pending = 0;
  for (const std::uint8_t byte : bytes) {
    buffer = (buffer << 8) | byte;
    pending += 8;
    while (pending >= 5) {
      pending -= 5;
      text += kCrockfordAlphabet[(buffer >> pending) & 0x1F];
    }
  }
  if (pending > 0) text += kCrockfordAlphabet[(buffer << (5 - pending)) & 0x1F];
  return text;
}

std::string recovery_key_check_chars(std::span<const std::uint8_t, 32> key) {
  const auto digest = detail::sha256(key);
  return crockford_base32_encode(std::span(digest).first(kCheckDigestBytes)).substr(0, kCheckChars);
}

}  // namespace zolt::store
