#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <zolt/log/redact.hpp>
#include <zolt/vault/credential_store.hpp>
#include <zolt/vault/memory_store.hpp>
#include <zolt/vault/random_key.hpp>

namespace zolt::vault {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

std::string error_text(const VaultResult<void>& result) {
  return result ? "" : vault_error_fmt(result.error());
}

TEST(VaultEntries, NamesAreKindColonId) {
  struct Case {
    SecretKind kind;
    std::string_view id;
    const char* want;
  };
  for (auto [kind, id, want] : std::initializer_list<Case>{
           {SecretKind::BrokerApiKey, "acc-1.data", "broker-api-key:acc-1.data"},
           {SecretKind::BrokerApiSecret, "acc-1", "broker-api-secret:acc-1"},
           {SecretKind::BrokerAccessToken, "acc-1", "broker-access-token:acc-1"},
           {SecretKind::WebhookKey, "chartink:s-9", "webhook-key:chartink:s-9"},
           {SecretKind::NgrokAuthtoken, kDefaultId, "ngrok-authtoken:default"},
           {SecretKind::CloudflareTunnelToken, kDefaultId, "cloudflare-tunnel-token:default"},
           {SecretKind::LocalApiKey, kAppTotpId, "local-api-key:app-totp"},
           {SecretKind::TelegramBotToken, kDefaultId, "telegram-bot-token:default"},
           {SecretKind::WhatsappToken, kDefaultId, "whatsapp-token:default"},
           {SecretKind::ScriptEnv, "script-7/API_TOKEN", "script-env:script-7/API_TOKEN"},
           {SecretKind::AgentApiKey, "anthropic", "agent-api-key:anthropic"},
           {SecretKind::DatabaseKey, kDatabaseKeyId, "database-key:zolt.db"},
       }) {
    EXPECT_EQ(vault_entry_name(kind, id), want);
  }
}

class CredentialVault : public ::testing::Test {
 protected:
  MemoryCredentialStore store_;
};

TEST_F(CredentialVault, MissingEntryIsNotFoundNamingTheWholeEntry) {
  auto missing = vault_get_secret(store_, SecretKind::WebhookKey, "strategy-42");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, VaultErrorKind::NotFound);
  EXPECT_EQ(vault_error_fmt(missing.error()), "no secret stored for webhook-key:strategy-42");
  // The probe on a working store: NotFound, which counts as available.
  EXPECT_EQ(vault_get(store_, kProbeEntry).error().kind, VaultErrorKind::NotFound);
}

TEST_F(CredentialVault, WriteReplacesAndDeleteRemovesOnce) {
  const std::string entry = vault_entry_name(SecretKind::ScriptEnv, "s1/TOKEN");
  ASSERT_TRUE(vault_set(store_, entry, "first-value"));
  ASSERT_TRUE(vault_set(store_, entry, "second-value"));
  EXPECT_EQ(vault_get(store_, entry)->expose(), "second-value");
  EXPECT_EQ(error_text(vault_delete(store_, entry)), "");
  EXPECT_EQ(error_text(vault_delete(store_, entry)), "no secret stored for script-env:s1/TOKEN");
}

TEST_F(CredentialVault, AuthenticatorSecretAndLocalApiKeyAreSeparateEntries) {
  ASSERT_TRUE(
      vault_set(store_, vault_entry_name(SecretKind::LocalApiKey, kAppTotpId), "JBSWY3DPEHPK3PXP"));
  ASSERT_TRUE(
      vault_set(store_, vault_entry_name(SecretKind::LocalApiKey, kDefaultId), "local-key-1"));
  ASSERT_TRUE(vault_delete(store_, vault_entry_name(SecretKind::LocalApiKey, kAppTotpId)));
  EXPECT_EQ(vault_get_secret(store_, SecretKind::LocalApiKey, kDefaultId)->expose(), "local-key-1");
  EXPECT_FALSE(vault_get_secret(store_, SecretKind::LocalApiKey, kAppTotpId).has_value());
}

TEST_F(CredentialVault, PlatformLimitsAreCheckedBeforeTheStore) {
  const std::string kValueTooLong =
      "credential store unavailable: Attribute 'password encoded as UTF-16' is longer than "
      "platform limit of 2560 chars";
  struct Case {
    std::string entry;
    std::string value;
    std::string want;
  };
  for (const auto& [entry, value, want] : std::initializer_list<Case>{
           {"k:a", std::string(1280, 'a'), ""},
           {"k:b", std::string(1281, 'a'), kValueTooLong},
           // UTF-16 units, not UTF-8 bytes: "é" is one unit, an emoji two.
           {"k:c", repeat("\u00e9", 1280), ""},
           {"k:d", repeat("\U0001F511", 640), ""},
           {"k:e", repeat("\U0001F511", 640) + "a", kValueTooLong},
           {"k:" + std::string(511, 'n'), "v", ""},
           {"k:" + std::string(512, 'n'), "v",
            "credential store unavailable: Attribute 'user' is longer than platform limit of 513 "
            "chars"},
           {"k:f", "bad \xff value",
            "credential store unavailable: Attribute password is invalid: not UTF-8"},
       }) {
    EXPECT_EQ(error_text(vault_set(store_, entry, value)), want) << entry;
    EXPECT_EQ(vault_get(store_, entry).has_value(), want.empty()) << entry;
  }
}

TEST_F(CredentialVault, OnlyGetSecretRegistersWithTheRedactor) {
  ASSERT_TRUE(vault_set(store_, "agent-api-key:openai", "sk-read-plainly-123"));
  ASSERT_TRUE(vault_set(store_, "agent-api-key:anthropic", "sk-read-as-secret-456"));
  ASSERT_TRUE(vault_get(store_, "agent-api-key:openai"));
  ASSERT_TRUE(vault_get_secret(store_, SecretKind::AgentApiKey, "anthropic"));
  EXPECT_EQ(log::redact_text("sk-read-plainly-123 sk-read-as-secret-456"),
            "sk-read-plainly-123 [REDACTED]");
}

TEST(VaultErrorText, CommandsGetTheSentence) {
  EXPECT_EQ(vault_error_to_string(VaultResult<int>(7)), 7);
  const auto failed = vault_error_to_string(
      VaultResult<void>(std::unexpected(VaultError{VaultErrorKind::Unavailable, "no bus"})));
  EXPECT_EQ(failed.error(), "credential store unavailable: no bus");
}

TEST(RandomKeys, LowerCaseHexOfTheAskedLength) {
  const std::string short_hex = random_hex(4);
  EXPECT_EQ(short_hex.size(), 8u);
  EXPECT_EQ(short_hex.find_first_not_of("0123456789abcdef"), std::string::npos) << short_hex;
  EXPECT_NE(random_hex(16), random_hex(16));
  const Secret key = new_random_key();
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.expose().find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace zolt::vault
