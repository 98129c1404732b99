#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <zolt/log/redact.hpp>
#include <zolt/testkit/temp_dir.hpp>
#include <zolt/vault/random_key.hpp>
#include <zolt/vault/secret_service_store.hpp>

namespace zolt::vault {
namespace {

// scripts/with-keyring sets this when it has started a keyring for the run: the service must
// then be there, and its absence is a failure rather than a reason to skip.
bool keyring_expected() { return std::getenv("ZOLT_KEYRING_BUS") != nullptr; }

TEST(SecretServiceStoreIntegration, KeepsReplacesAndRemovesEntries) {
  auto store = make_secret_service_store();
  auto probe = vault_get(*store, kProbeEntry);
  if (!probe && probe.error().kind == VaultErrorKind::Unavailable && !keyring_expected()) {
    GTEST_SKIP() << "no Secret Service reachable: " << vault_error_fmt(probe.error());
  }
  ASSERT_FALSE(probe.has_value());
  ASSERT_EQ(probe.error().kind, VaultErrorKind::NotFound) << vault_error_fmt(probe.error());

  // Unique ids: a developer's own keyring may be the one answering.
  const std::string run = random_hex(6);
  const std::string chartink = vault_entry_name(SecretKind::WebhookKey, "chartink:" + run);
  const std::string script = vault_entry_name(SecretKind::ScriptEnv, run + "/API_TOKEN");
  const std::string value = "p\u00e4ssw\u00f6rd-\u20ac-\U0001F511-" + run;

  ASSERT_TRUE(vault_set(*store, chartink, "first value"));
  ASSERT_TRUE(vault_set(*store, chartink, value));
  ASSERT_TRUE(vault_set(*store, script, "script secret " + run));
  auto read = vault_get_secret(*store, SecretKind::WebhookKey, "chartink:" + run);
  ASSERT_TRUE(read.has_value()) << vault_error_fmt(read.error());
  EXPECT_EQ(read->expose(), value);
  EXPECT_EQ(log::redact_text("key " + value), "key [REDACTED]");
  EXPECT_EQ(vault_get(*store, script)->expose(), "script secret " + run);

  ASSERT_TRUE(vault_delete(*store, chartink));
  auto second_delete = vault_delete(*store, chartink);
  ASSERT_FALSE(second_delete.has_value());
  EXPECT_EQ(vault_error_fmt(second_delete.error()), "no secret stored for " + chartink);
  EXPECT_EQ(vault_get(*store, chartink).error().kind, VaultErrorKind::NotFound);
  EXPECT_EQ(vault_get(*store, script)->expose(), "script secret " + run);
  ASSERT_TRUE(vault_delete(*store, script));
}

// In a fresh process (death-test style) so that no bus connection opened by another test is
// reused: with no Secret Service reachable, every operation is Unavailable and nothing is
// written anywhere else in its place.
TEST(SecretServiceStoreDeathTest, UnreachableServiceIsUnavailableAndKeepsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testkit::TempDir data;
  EXPECT_EXIT(
      {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zolt-no-bus", 1);
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        auto store = make_secret_service_store();
        auto probe = vault_get(*store, kProbeEntry);
        auto set = vault_set(*store, "probe:zolt-test", "a secret value");
        std::fprintf(stderr, "%s\n%s\n", probe ? "found" : vault_error_fmt(probe.error()).c_str(),
                     set ? "stored" : vault_error_fmt(set.error()).c_str());
        const bool all_unavailable = !probe && probe.error().kind == VaultErrorKind::Unavailable &&
                                     !set && set.error().kind == VaultErrorKind::Unavailable;
        std::exit(all_unavailable && std::filesystem::is_empty(data.path()) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "credential store unavailable: Couldn't access platform secure storage: .*\n"
      "credential store unavailable: Couldn't access platform secure storage: ");
}

}  // namespace
}  // namespace zolt::vault
