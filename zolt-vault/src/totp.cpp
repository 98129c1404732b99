#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <zolt/log/utf8.hpp>
#include <zolt/vault/totp.hpp>

#include "unpadded_decode.hpp"

namespace zolt::vault {
namespace {

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    const log::Utf8Step step = log::decode_utf8(text.substr(at));
    if (!step.valid || !is_unicode_space(step.code_point)) {
      begin = std::min(begin, at);
      end = at + step.length;
    }
    at += step.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace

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
