#include <argon2.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <initializer_list>
#include <string>
#include <vector>
#include <zolt/vault/app_password.hpp>

namespace zolt::vault {
namespace {

constexpr std::string_view kPassword = "correct horse \u00e9t\u00e9";
constexpr std::string_view kSalt = "saltsaltsalt16b!";

// The reference library's own encoder, so our parser is checked against an independent writer.
std::string reference_phc(argon2_type type, std::uint32_t version) {
  std::vector<char> encoded(256);
  const int status =
      argon2_hash(2, 256, 2, kPassword.data(), kPassword.size(), kSalt.data(), kSalt.size(),
                  nullptr, 32, encoded.data(), encoded.size(), type, version);
  EXPECT_EQ(status, ARGON2_OK);
  return encoded.data();
}

std::string b64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  out.resize(length);
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

// argon2id with associated data, which the reference encoder cannot write.
std::string phc_with_data(std::string_view keyid, std::string_view data) {
  std::string hash(32, '\0');
  std::string password(kPassword);
  std::string salt(kSalt);
  argon2_context context{};
  context.out = reinterpret_cast<std::uint8_t*>(hash.data());
  context.outlen = hash.size();
  context.pwd = reinterpret_cast<std::uint8_t*>(password.data());
  context.pwdlen = password.size();
  context.salt = reinterpret_cast<std::uint8_t*>(salt.data());
  context.saltlen = salt.size();
  context.ad = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data.data()));
  context.adlen = data.size();
  context.t_cost = 2;
  context.m_cost = 256;
  context.lanes = 2;
  context.threads = 1;
  context.version = ARGON2_VERSION_13;
  EXPECT_EQ(argon2_ctx(&context, Argon2_id), ARGON2_OK);
  return "$argon2id$v=19$m=256,t=2,p=2,keyid=" + b64(keyid) + ",data=" + b64(data) + "$" +
         b64(kSalt) + "$" + b64(hash);
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(AppPassword, VerifiesEveryVariantAndVersion) {
  for (auto type : {Argon2_d, Argon2_i, Argon2_id}) {
    for (auto version : {ARGON2_VERSION_10, ARGON2_VERSION_13}) {
      const std::string phc = reference_phc(type, version);
      EXPECT_TRUE(verify_app_password(kPassword, phc)) << phc;
      EXPECT_FALSE(verify_app_password("correct horse", phc)) << phc;
    }
  }
}

TEST(AppPassword, AssociatedDataAndKeyId) {
  const std::string phc = phc_with_data("key-1", "zolt app lock");
  EXPECT_TRUE(verify_app_password(kPassword, phc)) << phc;
  EXPECT_FALSE(verify_app_password(kPassword, replaced(phc,
                                                       ","
                                                       "data=" +
                                                           b64("zolt app lock"),
                                                       "")));
  EXPECT_FALSE(verify_app_password(kPassword, phc_with_data("nine-byte", "zolt app lock")));
  EXPECT_FALSE(verify_app_password(kPassword, phc_with_data("key-1", std::string(33, 'd'))));
}

TEST(AppPassword, MalformedStoredStringsAreFalse) {
  const std::string good = reference_phc(Argon2_id, ARGON2_VERSION_13);
  const std::string hash = good.substr(good.rfind('$') + 1);
  std::string changed_hash = good;
  changed_hash.back() = changed_hash.back() == 'A' ? 'Q' : 'A';
  // A missing version is taken as 19.
  EXPECT_TRUE(verify_app_password(kPassword, replaced(good, "$v=19", "")));
  for (const std::string& stored : std::initializer_list<std::string>{
           "",
           "not a phc string",
           replaced(good, "$argon2id$", "$argon2$"),
           replaced(good, "$argon2id$", "$argon2x$"),
           replaced(good, "$v=19$", "$v=18$"),
           changed_hash,
           replaced(good, "m=256", "m=0x100"),
           replaced(good, "m=256", "m=256,x=1"),
           replaced(good, "m=256", "m=256,m=256"),
           replaced(good, "m=256,", ""),
           replaced(good, "p=2", "p=0"),
           replaced(good, "m=256", "m=1"),  // Argon2 needs at least 8 KiB per lane
           replaced(good, "$" + hash, ""),
           replaced(good, hash, hash.substr(0, 12)),  // 9 bytes
           good + "$",
           good + "=",
       }) {
    EXPECT_FALSE(verify_app_password(kPassword, stored)) << stored;
  }
}

}  // namespace
}  // namespace zolt::vault
