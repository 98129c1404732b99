#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <zolt/vault/totp.hpp>

namespace zolt::vault {
namespace {

// RFC 6238's SHA-1 key "12345678901234567890" in base 32.
constexpr std::string_view kRfcSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

TEST(Totp, Rfc6238Sha1VectorsToSixDigits) {
  struct Case {
    std::uint64_t seconds;
    const char* code;
  };
  for (auto [seconds, code] : std::initializer_list<Case>{{59, "287082"},
                                                          {1111111109, "081804"},
                                                          {1111111111, "050471"},
                                                          {1234567890, "005924"},
                                                          {2000000000, "279037"},
                                                          {20000000000, "353130"}}) {
    EXPECT_EQ(totp_code_at(kRfcSecret, seconds), code) << seconds;
  }
}

TEST(Totp, SecretForms) {
  const auto plain = totp_code_at("JBSWY3DPEHPK3PXP", 1000);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(totp_code_at("JBSWY3DPEHPK3PXP====", 1000), plain);
  for (const char* invalid :
       {"jbswy3dpehpk3pxp", "JBSW Y3DP EHPK 3PXP", "JBSWY3DPEHPK3PX1", "JBSWY3DPEHPK3PXPA",
        "JBSWY3DPEHPK3PXPAB", "JBSWY3DPEHPK3PXPAB3", "JB=SWY3DP"}) {
    EXPECT_EQ(totp_code_at(invalid, 1000), std::nullopt) << invalid;
  }
}

TEST(Totp, AcceptsTheNeighbouringPeriodsAndTrimmedCodes) {
  constexpr std::uint64_t kNow = 1111111111;
  const std::string now = *totp_code_at(kRfcSecret, kNow);
  const std::string before = *totp_code_at(kRfcSecret, kNow - 30);
  const std::string after = *totp_code_at(kRfcSecret, kNow + 30);
  const std::string long_ago = *totp_code_at(kRfcSecret, kNow - 60);
  struct Case {
    std::string typed;
    bool accepted;
  };
  for (const auto& [typed, accepted] : std::initializer_list<Case>{
           {now, true},
           {before, true},
           {after, true},
           {long_ago, false},
           {"  " + now + "\r\n", true},
           {"\u3000" + now + "\u00a0\u2009", true},
           {now.substr(0, 3) + " " + now.substr(3), false},
           {now + "0", false},
           {"", false},
       }) {
    EXPECT_EQ(totp_verify_code(kRfcSecret, typed, kNow), accepted) << "[" << typed << "]";
  }
  EXPECT_FALSE(totp_verify_code("not base 32", now, kNow));
}

TEST(Totp, LeadingZerosAreWrittenAndRequired) {
  // Moments whose code is below 100,000 come often: find one.
  std::uint64_t moment = 0;
  while (totp_code_at(kRfcSecret, moment)->front() != '0') moment += 30;
  const std::string code = *totp_code_at(kRfcSecret, moment);
  EXPECT_EQ(code.size(), 6u);
  EXPECT_TRUE(totp_verify_code(kRfcSecret, code, moment));
  EXPECT_FALSE(totp_verify_code(kRfcSecret, code.substr(1), moment));
}

}  // namespace
}  // namespace zolt::vault
