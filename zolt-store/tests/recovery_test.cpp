#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <array>
#include <zolt/core/json_writer.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/database_status.hpp>
#include <zolt/store/recovery.hpp>

#include "app_lock_test_support.hpp"
#include <zolt/testkit/log_capture.hpp>

namespace zolt::store {
namespace {

using testing::kKeyText;
using testing::kOtherKeyText;
using testing::secret;
using testing::TestCredentialStore;

constexpr std::string_view kKeyRecovery =
    "7WE2-N6WE-FNP5-PJHS-50BG-DXF4-TF1B-384Z-HSYP-RPTA-74M1-E3VE-BN60-69BD";

std::array<std::uint8_t, 32> key_bytes(std::string_view hex) {
  std::array<std::uint8_t, 32> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  }
  return bytes;
}

std::string parsed(std::string_view typed) {
  auto key = parse_recovery_key(typed);
  return key ? std::string(key->expose()) : key.error();
}

TEST(RecoveryKey, TheDisplayFormIsTheKeyAndItsCheckInGroupsOfFour) {
  std::array<std::uint8_t, 32> counting{};
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i);
  std::array<std::uint8_t, 32> ones{};
  ones.fill(0xFF);
  struct Case {
    std::array<std::uint8_t, 32> key;
    std::string_view display;
  };
  const Case cases[] = {
      {{}, "0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-CSM7"},
      {ones, "ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZG-NYB1"},
      {counting, "000G-40R4-0M30-E209-185G-R38E-1W81-24GK-2GAH-C5RR-34D1-P70X-3RFG-CC6W"},
      {key_bytes(kKeyText), kKeyRecovery},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_recovery_key(c.key).expose(), c.display);
    EXPECT_EQ(parsed(c.display), fmt::format("{:02x}", fmt::join(c.key, ""))) << c.display;
  }
}

TEST(RecoveryKey, TypedFormsReadBackAsTheKey) {
  std::string lower(kKeyRecovery);
  std::ranges::transform(lower, lower.begin(), [](char c) { return std::tolower(c); });
  std::string look_alikes(kKeyRecovery);  // O for 0, I and l for 1
  for (auto& c : look_alikes) c = c == '0' ? 'O' : c == '1' ? 'l' : c;
  look_alikes[look_alikes.find('l')] = 'I';
  std::string spaced;
  for (const char c : kKeyRecovery) spaced += c == '-' ? std::string(" \n ") : std::string(1, c);
  std::string bare;
  std::ranges::copy_if(kKeyRecovery, std::back_inserter(bare), [](char c) { return c != '-'; });
  for (const auto& typed :
       {std::string(kKeyRecovery), lower, look_alikes, spaced, bare, "«" + bare + "»."}) {
    EXPECT_EQ(parsed(typed), kKeyText) << typed;
  }
}

TEST(RecoveryKey, AMistypedKeySaysWhatIsWrong) {
  const std::string zeros = "0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-0000-CSM7";
  auto with = [&](std::size_t at, char c) {
    std::string typed = zeros;
    typed[at + at / 4] = c;  // `at` counts key characters, skipping the dashes
    return typed;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"", "A recovery key has 56 letters and digits; this one has 0."},
      {"--- ---", "A recovery key has 56 letters and digits; this one has 0."},
      {zeros.substr(1), "A recovery key has 56 letters and digits; this one has 55."},
      {zeros + "0", "A recovery key has 56 letters and digits; this one has 57."},
      {with(10, 'U'), "\"U\" can't be in a recovery key."},
      {with(10, 'u'), "\"U\" can't be in a recovery key."},
      {with(51, '1'), "This recovery key has a typo."},
      {with(51, 'G'),
       "This recovery key has a typo: its last four characters don't match the rest."},
      {with(0, '1'),
       "This recovery key has a typo: its last four characters don't match the rest."},
      {with(53, 'U'),
       "This recovery key has a typo: its last four characters don't match the rest."},
  };
  for (const auto& [typed, message] : cases) EXPECT_EQ(parsed(typed), message) << typed;
}

class RecoveryIntegration : public testing::SecurityIntegrationBase {
 protected:
  std::filesystem::path db_path() { return folder / "zolt.db"; }
  void keep_key(std::string_view key_text = kKeyText) {
    credentials.put(TestCredentialStore::database_key_entry(), std::string(key_text));
  }
  std::optional<std::string> kept_key() {
    return credentials.get(TestCredentialStore::database_key_entry());
  }
  std::expected<RecoveryRestore, std::string> restore(std::string_view code, bool running,
                                                      const std::filesystem::path& file = {}) {
    std::optional<Store> open;
    if (running) open = *store;
    return call(restore_recovery_key(file.empty() ? db_path() : file, secret(code), credentials,
                                     std::move(open)));
  }
};

TEST_F(RecoveryIntegration, TheExportedKeyIsShownOnceAuditedAndReadsBack) {
  EXPECT_EQ(outcome(call(export_recovery_key(*store, credentials))), kNoDatabaseKey);
  keep_key(kKeyText.substr(1));
  EXPECT_EQ(outcome(call(export_recovery_key(*store, credentials))),
            "the database key in the credential store is damaged");
  keep_key();
  const auto shown = call(export_recovery_key(*store, credentials));
  ASSERT_TRUE(shown.has_value()) << shown.error();
  EXPECT_EQ(shown->get<std::string>(), kKeyRecovery);
  EXPECT_EQ(log::redact_text("saved " + std::string(kKeyRecovery)), "saved [REDACTED]");
  EXPECT_EQ(audit_kinds(), std::vector<std::string>{"database.recovery_key_shown"});

  EXPECT_EQ(restore(shown->get<std::string>(), true), RecoveryRestore::Restored);
  EXPECT_EQ(kept_key(), kKeyText);
  EXPECT_EQ(audit_kinds(), (std::vector<std::string>{"database.recovery_key_shown",
                                                     "database.recovery_key_restored"}));
}

TEST_F(RecoveryIntegration, ALockedStartStoresAWorkingKeyAndAsksForARestart) {
  testkit::LogCapture capture;
  EXPECT_EQ(restore(kKeyRecovery, false), RecoveryRestore::RestartNeeded);
  EXPECT_EQ(kept_key(), kKeyText);
  EXPECT_EQ(capture
                .lines_with(" INFO zolt_app_lib::db_crypto: database key restored from the "
                            "recovery key; restarting")
                .size(),
            1u);
  EXPECT_TRUE(audit_kinds().empty());
}

TEST_F(RecoveryIntegration, AKeyThatCannotBeRestoredLeavesTheCredentialStoreAlone) {
  const auto other_key = format_recovery_key(key_bytes(kOtherKeyText));
  const auto plain = folder / "plain" / "zolt.db";
  std::filesystem::create_directories(plain.parent_path());
  testing::exec(*testing::connect(plain, std::nullopt), "CREATE TABLE t (x)");
  keep_key(kOtherKeyText);
  struct Case {
    const char* name;
    std::string code;
    std::filesystem::path file;
    std::string error;
  };
  const Case cases[] = {
      {"another database's key", std::string(other_key.expose()), db_path(),
       std::string(kRecoveryKeyDoesNotOpen)},
      {"a typo", std::string(kKeyRecovery.substr(1)), db_path(),
       "A recovery key has 56 letters and digits; this one has 55."},
      {"a plain database", std::string(kKeyRecovery), plain, std::string(kRecoveryKeyNotEncrypted)},
      {"no database", std::string(kKeyRecovery), folder / "none" / "zolt.db",
       std::string(kRecoveryKeyNotEncrypted)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(restore(c.code, false, c.file), std::unexpected(c.error)) << c.name;
    EXPECT_EQ(kept_key(), kOtherKeyText) << c.name;
  }
  credentials.unavailable = true;
  EXPECT_EQ(restore(kKeyRecovery, true),
            std::unexpected(std::string("credential store unavailable: no session")));
  credentials.unavailable = false;
  credentials.forgets_writes = true;
  EXPECT_EQ(restore(kKeyRecovery, true),
            std::unexpected(std::string("the credential store didn't keep the database key")));
  EXPECT_TRUE(audit_kinds().empty());
}

TEST_F(RecoveryIntegration, TheStatusShowsTheStartAndTheReminderOnlyInANormalRun) {
  DbStatus found;
  found.error = "Some backups couldn't be encrypted: a.db: broken";
  found.encrypted = true;
  const DbState state(found);
  EXPECT_EQ(
      json::write(*call(database_status(state, *store))),
      R"({"encrypted":true,"locked":null,"error":"Some backups couldn't be encrypted: a.db: broken","backup":null,"efsRetired":false,"recoveryKeySavedAt":null,"reminderDismissed":false})");

  EXPECT_EQ(outcome(call(recovery_key_saved(*store, runtime.clock()))), "ok");
  EXPECT_EQ(outcome(call(dismiss_recovery_reminder(*store))), "ok");
  EXPECT_EQ(raw(kRecoveryKeySavedAtSetting), R"("2025-01-30T10:00:00+00:00")");
  EXPECT_EQ(raw(kRecoveryReminderDismissedSetting), "true");
  EXPECT_EQ(audit_kinds(), std::vector<std::string>{"database.recovery_key_saved"});
  const auto shown = call(database_status(state, *store));
  EXPECT_EQ((*shown)["recoveryKeySavedAt"], "2025-01-30T10:00:00+00:00");
  EXPECT_EQ((*shown)["reminderDismissed"], true);

  DbStatus locked;
  locked.locked = std::string(kLockedNoKey);
  EXPECT_EQ(
      json::write(*call(database_status(DbState(locked), std::nullopt))),
      R"({"encrypted":false,"locked":")" + std::string(kLockedNoKey) +
          R"(","error":null,"backup":null,"efsRetired":false,"recoveryKeySavedAt":null,"reminderDismissed":false})");
}

}  // namespace
}  // namespace zolt::store
