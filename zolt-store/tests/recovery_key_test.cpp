#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include <zolt/store/recovery_key.hpp>

namespace zolt::store {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes counting_key() {
  Bytes key(32);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  return key;
}

TEST(RecoveryKeyEncoding, Base32VectorsFillTheLastGroupWithZeroBits) {
  struct Case {
    Bytes bytes;
    std::string text;
  };
  const Case kCases[] = {
      {{0x00}, "00"},
      {{0xFF}, "ZW"},
      {{0x00, 0x00, 0x00}, "00000"},
      {{0xFF, 0xFF, 0xFF}, "ZZZZY"},
      {{'f', 'o', 'o', 'b', 'a', 'r'}, "CSQPYRK1E8"},
      {Bytes(32, 0x00), std::string(52, '0')},
      {Bytes(32, 0xFF), std::string(51, 'Z') + "G"},
      {counting_key(), "000G40R40M30E209185GR38E1W8124GK2GAHC5RR34D1P70X3RFG"},
  };
  for (const auto& c : kCases) EXPECT_EQ(crockford_base32_encode(c.bytes), c.text) << c.text;
}

TEST(RecoveryKeyEncoding, CheckCharsAreTheFirstTwentyBitsOfTheKeyDigest) {
  struct Case {
    Bytes key;
    std::string check;
  };
  const Case kCases[] = {
      {Bytes(32, 0x00), "CSM7"},
      {Bytes(32, 0xFF), "NYB1"},
      {counting_key(), "CC6W"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(recovery_key_check_chars(std::span<const std::uint8_t, 32>(c.key.data(), 32)),
              c.check);
  }
}

TEST(RecoveryKeyEncoding, ALastByteChangeShowsOnlyInTheLastThreeCharacters) {
  Bytes other = counting_key();
  other.back() ^= 0xA5;
  const std::string a = crockford_base32_encode(counting_key());
  const std::string b = crockford_base32_encode(other);
  EXPECT_EQ(a.substr(0, 49), b.substr(0, 49));
  EXPECT_NE(a.substr(49), b.substr(49));
  EXPECT_EQ(b.find_first_of("ILOUabcdefghijklmnopqrstuvwxyz"), std::string::npos);
}

}  // namespace
}  // namespace zolt::store
