#include <argon2.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <thread>
#include <vector>
#include <zolt/vault/app_password.hpp>

#include "phc.hpp"

namespace zolt::vault {

bool verify_app_password(std::string_view password, std::string_view stored_phc) {
  auto phc = parse_argon2_phc(stored_phc);
  if (!phc) return false;
  std::vector<unsigned char> computed(phc->hash.size());
  std::vector<unsigned char> password_bytes(password.begin(), password.end());
  argon2_context context{};
  context.out = computed.data();
  context.outlen = static_cast<std::uint32_t>(computed.size());
  context.pwd = password_bytes.data();
  context.pwdlen = static_cast<std::uint32_t>(password_bytes.size());
  context.salt = phc->salt.data();
  context.saltlen = static_cast<std::uint32_t>(phc->salt.size());
  context.ad = phc->data.empty() ? nullptr : phc->data.data();
  context.adlen = static_cast<std::uint32_t>(phc->data.size());
  context.t_cost = phc->passes;
  context.m_cost = phc->memory_kib;
  context.lanes = phc->lanes;
  // The result does not depend on the thread count, only the time it takes.
  context.threads = std::clamp<std::uint32_t>(std::thread::hardware_concurrency(), 1, phc->lanes);
  context.version = phc->version;
  context.flags = ARGON2_FLAG_CLEAR_PASSWORD;  // wipes our copy of the password
  const bool matches = argon2_ctx(&context, phc->type) == ARGON2_OK &&
                       CRYPTO_memcmp(computed.data(), phc->hash.data(), computed.size()) == 0;
  OPENSSL_cleanse(computed.data(), computed.size());
  OPENSSL_cleanse(password_bytes.data(), password_bytes.size());
  return matches;
}

}  // namespace zolt::vault
