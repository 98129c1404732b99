#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>
#include <zolt/vault/random_key.hpp>

namespace zolt::vault {

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  // The generator failing leaves no safe way on: no key may come from a broken source.
  if (RAND_bytes(random.data(), static_cast<int>(bytes)) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes);
  for (const unsigned char byte : random) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  OPENSSL_cleanse(random.data(), random.size());
  return hex;
}

Secret new_random_key() { return Secret(random_hex(32)); }

}  // namespace zolt::vault
