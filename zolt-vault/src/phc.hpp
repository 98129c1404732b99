#pragma once
// The PHC string form of an Argon2 hash:
//   $argon2id$v=19$m=65536,t=3,p=4[,keyid=B64][,data=B64]$SALT$HASH
// with salt, hash and the keyid/data values in unpadded base 64. (libargon2's own parser refuses
// keyid and data, so this codec reads the string and hands libargon2 only the numbers and bytes.)
#include <argon2.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zolt::vault {

struct PhcArgon2 {
  argon2_type type;
  std::uint32_t version;  // ARGON2_VERSION_10 or ARGON2_VERSION_13
  std::uint32_t memory_kib;
  std::uint32_t passes;
  std::uint32_t lanes;
  std::vector<unsigned char> keyid;  // at most 8 bytes
  std::vector<unsigned char> data;   // associated data, at most 32 bytes
  std::vector<unsigned char> salt;
  std::vector<unsigned char> hash;  // 10 to 64 bytes
};

// Nothing when the text is not a well-formed Argon2 PHC string.
std::optional<PhcArgon2> parse_argon2_phc(std::string_view text);

}  // namespace zolt::vault
