#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <zolt/core/unicode_space.hpp>
#include <zolt/vault/totp.hpp>

#include "unpadded_decode.hpp"

namespace zolt::vault {
std::optional<std::string> totp_code_at(std::string_view secret, std::uint64_t unix_seconds) {
  while (secret.ends_with('=')) secret.remove_suffix(1);
  auto key = decode_unpadded(secret, kBase32Alphabet);
  if (!key) return std::nullopt;
  std::array<unsigned char, 8> counter{};
  std::uint64_t steps = unix_seconds / kTotpPeriodSeconds;
  for (int i = 7; i >= 0; --i, steps >>= 8) counter[i] = static_cast<unsigned char>(steps & 0xFF);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int mac_length = 0;
  const unsigned char no_key = 0;
  const bool computed =
      HMAC(EVP_sha1(), key->empty() ? &no_key : key->data(), static_cast<int>(key->size()),
           counter.data(), counter.size(), mac.data(), &mac_length) != nullptr;
  OPENSSL_cleanse(key->data(), key->size());
  if (!computed) return std::nullopt;
  const unsigned offset = mac[mac_length - 1] & 0x0F;
  const std::uint32_t number = (std::uint32_t{mac[offset]} & 0x7F) << 24 |
                               std::uint32_t{mac[offset + 1]} << 16 |
                               std::uint32_t{mac[offset + 2]} << 8 | mac[offset + 3];
  OPENSSL_cleanse(mac.data(), mac.size());
  return fmt::format("{:06}", number % 1'000'000);
}

bool totp_verify_code(std::string_view secret, std::string_view typed_code,
                      std::uint64_t unix_seconds) {
  const std::string_view code = trim_unicode_space(typed_code);
  if (code.size() != 6) return false;
  const std::uint64_t earlier =
      unix_seconds < kTotpPeriodSeconds ? 0 : unix_seconds - kTotpPeriodSeconds;
  for (const std::uint64_t moment : {earlier, unix_seconds, unix_seconds + kTotpPeriodSeconds}) {
    const auto expected = totp_code_at(secret, moment);
    if (expected && CRYPTO_memcmp(expected->data(), code.data(), code.size()) == 0) return true;
  }
  return false;
}

}  // namespace zolt::vault
