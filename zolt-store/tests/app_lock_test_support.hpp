#pragma once
// A real store and the process's app lock for the tests of the password, the lock and the
// authenticator.
#include <argon2.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/store/app_lock.hpp>
#include <zolt/store/security_commands.hpp>
#include <zolt/vault/entry.hpp>
#include <zolt/vault/totp.hpp>

#include "encryption_test_support.hpp"
#include "rows_fixture.hpp"

namespace zolt::store::testing {

inline Secret secret(std::string_view text) { return Secret(std::string(text)); }

class SecurityIntegrationBase : public StoreIntegrationBase {
 protected:
  SecurityContext security() { return SecurityContext(*store, lock, credentials, runtime.clock()); }

  // A stored password hashed with the cheapest Argon2 parameters: verification reads them from
  // the stored string, so only the cost differs from a password set by the command.
  void store_password(std::string_view password) {
    const std::array<unsigned char, 16> salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::string encoded(argon2_encodedlen(1, 64, 1, salt.size(), 32, Argon2_id), '\0');
    ASSERT_EQ(argon2id_hash_encoded(1, 64, 1, password.data(), password.size(), salt.data(),
                                    salt.size(), 32, encoded.data(), encoded.size()),
              ARGON2_OK);
    encoded.resize(encoded.find('\0'));
    put_raw(kPasswordHashSetting, "\"" + encoded + "\"");
  }

  // A setting's stored JSON text as another writer may have left it.
  void put_raw(std::string_view key, std::string_view text) {
    auto statement =
        db->prepare("INSERT OR REPLACE INTO app_setting (key, value, updated_at) VALUES (?, ?, 0)");
    ASSERT_TRUE(statement.has_value());
    ASSERT_TRUE(statement->bind_all(key, text).has_value());
    ASSERT_TRUE(statement->step().has_value());
  }
  void remove_raw(std::string_view key) {
    ASSERT_TRUE(db->execute("DELETE FROM app_setting WHERE key = ?", key).has_value());
  }
  std::optional<std::string> raw(std::string_view key) {
    auto value =
        db->fetch_optional<std::string>("SELECT value FROM app_setting WHERE key = ?", key);
    EXPECT_TRUE(value.has_value());
    return value ? *value : std::nullopt;
  }
  std::vector<std::string> audit_kinds() {
    auto kinds = db->fetch_all("SELECT kind FROM audit_event ORDER BY seq",
                               [](const sql::Row& row) { return row.get<std::string>(0); });
    EXPECT_TRUE(kinds.has_value());
    return kinds ? *kinds : std::vector<std::string>{};
  }

  static std::string totp_entry() {
    return vault::vault_entry_name(vault::SecretKind::LocalApiKey, vault::kAppTotpId);
  }
  // The authenticator's code `steps` periods from now.
  std::string code_for(std::string_view totp_secret, int steps = 0) {
    const auto at = unix_seconds(runtime.clock().now()) + steps * 30;
    return *vault::totp_code_at(totp_secret, at);
  }

  // The command's error, or "ok" for a success.
  static std::string outcome(const CommandReply& reply) { return reply ? "ok" : reply.error(); }

  AppLock lock;
  TestCredentialStore credentials;
};

}  // namespace zolt::store::testing
