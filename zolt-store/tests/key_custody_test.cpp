#include <gtest/gtest.h>

#include <zolt/log/redact.hpp>
#include <zolt/store/key_custody.hpp>

#include "encryption_test_support.hpp"
#include "store_test_support.hpp"

namespace zolt::store {
namespace {

using testing::kKeyText;
using testing::TestCredentialStore;

TEST(KeyCustody, ReadsTheStoredKeyTrimmedAndLowerCasedOrSaysWhyNot) {
  const std::string upper = "  3F1C2A9B8E7D6C5B4A39281706F5E4D3C2B1A09F8E7D6C5B4A3928170F6E5D4C\n";
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool unavailable;
    std::expected<std::optional<std::string>, std::string> want;
  };
  const Case cases[] = {
      {"no entry", std::nullopt, false, std::optional<std::string>()},
      {"the key", std::string(kKeyText), false, std::optional<std::string>(kKeyText)},
      {"spaces and upper case", upper, false, std::optional<std::string>(kKeyText)},
      {"63 digits", std::string(kKeyText.substr(1)), false,
       std::unexpected(std::string(kDatabaseKeyDamaged))},
      {"not hexadecimal", std::string(kKeyText.substr(1)) + "g", false,
       std::unexpected(std::string(kDatabaseKeyDamaged))},
      {"store unavailable", std::string(kKeyText), true,
       std::unexpected(std::string("credential store unavailable: no session"))},
  };
  for (const auto& c : cases) {
    TestCredentialStore credentials;
    if (c.stored) credentials.put(TestCredentialStore::database_key_entry(), *c.stored);
    credentials.unavailable = c.unavailable;
    const auto read = read_database_key(credentials);
    ASSERT_EQ(read.has_value(), c.want.has_value()) << c.name;
    if (!read) {
      EXPECT_EQ(read.error(), c.want.error()) << c.name;
    } else if (!*c.want) {
      EXPECT_FALSE(read->has_value()) << c.name;
    } else {
      ASSERT_TRUE(read->has_value()) << c.name;
      EXPECT_EQ((*read)->expose(), **c.want) << c.name;
    }
  }
}

TEST(KeyCustody, StoringReadsTheKeyBackAndRegistersItWithTheRedactor) {
  const Secret key = testing::key();
  TestCredentialStore credentials;
  ASSERT_TRUE(store_database_key(credentials, key).has_value());
  EXPECT_EQ(credentials.get(TestCredentialStore::database_key_entry()), std::string(kKeyText));
  EXPECT_EQ(log::redact_text("key " + std::string(kKeyText)), "key [REDACTED]");

  TestCredentialStore forgetful;
  forgetful.forgets_writes = true;
  EXPECT_EQ(store_database_key(forgetful, key).error(), kDatabaseKeyNotKept);
  TestCredentialStore unavailable;
  unavailable.unavailable = true;
  EXPECT_EQ(store_database_key(unavailable, key).error(),
            "credential store unavailable: no session");
}

}  // namespace
}  // namespace zolt::store
