#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <zolt/store/encryption.hpp>
#include <zolt/store/files.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "encryption_test_support.hpp"
#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::connect;
using testing::exec;
using testing::kConversionBackupName;
using testing::kConversionStart;
using testing::kKeyText;
using testing::kOtherKeyText;
using testing::query_int;
using testing::TestCredentialStore;

constexpr Milliseconds kMaxWait = 20s;

const StoreError kBusy(sql::SqlError::engine(5, "database is locked"));

// The conversion while another process holds the database until `free_at`.
Task<StoreResult<EncryptionSummary>> convert_once_free(SteadyTime free_at, fs::path db_path,
                                                       Secret key_text, bool backup, Clock& clock) {
  if (clock.steady_now() < free_at) co_return std::unexpected(kBusy);
  co_return co_await encrypt_plain_database(std::move(db_path), std::move(key_text), backup, clock);
}

DbStatus status_of(bool encrypted, bool efs_retired = false,
                   std::optional<std::string> error = std::nullopt,
                   std::optional<std::string> backup = std::nullopt,
                   std::optional<std::string> locked = std::nullopt) {
  DbStatus status;
  status.locked = std::move(locked);
  status.error = std::move(error);
  status.backup = std::move(backup);
  status.encrypted = encrypted;
  status.efs_retired = efs_retired;
  return status;
}

// The conversion refusing at once, as when another connection keeps its checkpoint from finishing.
Task<StoreResult<EncryptionSummary>> refuse_conversion(fs::path, Secret, bool, Clock&) {
  co_return std::unexpected(StoreError::corrupt(std::string(kDatabaseInUse)));
}

class EncryptionIntegration : public ::testing::Test {
 protected:
  // The database kinds a start can find.
  void make_plain() {
    fs::create_directories(db_path.parent_path());
    auto db = connect(db_path, std::nullopt);
    exec(*db,
         "CREATE TABLE legacy (id INTEGER PRIMARY KEY, note TEXT);"
         "INSERT INTO legacy (note) VALUES ('one'), ('two'), ('three');");
  }
  void make_encrypted() {
    fs::create_directories(db_path.parent_path());
    auto db = connect(db_path, kKeyText);
    exec(*db, "CREATE TABLE legacy (id INTEGER PRIMARY KEY, note TEXT)");
  }
  void keep_key(std::string_view key_text = kKeyText) {
    credentials.put(TestCredentialStore::database_key_entry(), std::string(key_text));
  }
  void forget_key() { (void)credentials.remove(TestCredentialStore::database_key_entry()); }
  std::optional<std::string> kept_key() {
    return credentials.get(TestCredentialStore::database_key_entry());
  }

  EncryptionServices services(DatabaseConverter convert = encrypt_plain_database) {
    return EncryptionServices(credentials, file_encryption, runtime.clock(), std::move(convert));
  }
  StoreResult<PreparedDatabase> prepare() {
    return testing::run(runtime.io, prepare_database_encryption(db_path, kMaxWait, services()));
  }
  // The status of an open outcome; the store is closed again.
  DbStatus open_status(StoreResult<PreparedDatabase> prepared) {
    EXPECT_TRUE(prepared.has_value()) << prepared.error().text();
    if (!prepared) return {};
    auto* open = std::get_if<OpenDatabase>(&*prepared);
    EXPECT_NE(open, nullptr) << "locked: "
                             << std::get<LockedDatabase>(*prepared).status.locked.value_or("");
    if (open == nullptr) return {};
    EXPECT_EQ(query_count(open->store, "SELECT COUNT(*) FROM migration_history"), 17);
    testing::run(runtime.io, store_close(open->store));
    return open->status;
  }
  std::int64_t query_count(const Store& store, std::string sql) {
    auto value = testing::run(runtime.io, store.pool().run([sql](sql::Connection& c) {
      return c.fetch_optional<std::int64_t>(sql);
    }));
    return value && *value ? **value : -1;
  }
  std::vector<std::string> backups() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(db_path.parent_path() / "backups", error)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testkit::TempDir folder;
  fs::path db_path = folder / "data" / "zolt.db";
  TestCredentialStore credentials;
  testing::FakeFileEncryption file_encryption;
  testing::Runtime runtime{kConversionStart};
};

TEST_F(EncryptionIntegration, FirstStartMakesAndKeepsAKeyAndCreatesAnEncryptedDatabase) {
  for (const bool empty_file : {false, true}) {
    fs::remove_all(db_path.parent_path());
    forget_key();
    if (empty_file) {
      fs::create_directories(db_path.parent_path());
      std::ofstream(db_path).close();
      keep_key();
    }
    const auto status = open_status(prepare());
    EXPECT_EQ(status, status_of(true)) << empty_file;
    const auto key = kept_key();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->size(), 64u);
    if (empty_file) {
      EXPECT_EQ(*key, kKeyText);
    }
    EXPECT_EQ(sqlite_file_kind(db_path), SqliteFileKind::Other);
    EXPECT_EQ(query_int(*connect(db_path, *key), "SELECT COUNT(*) FROM migration_history"), 17);
    EXPECT_TRUE(backups().empty());
  }
}

TEST_F(EncryptionIntegration, APlainDatabaseIsConvertedWithEveryRowAndItsBackupEncryptedToo) {
  make_plain();
  testkit::LogCapture capture;
  const auto status = open_status(prepare());

  const auto backup = db_path.parent_path() / "backups" / kConversionBackupName;
  EXPECT_EQ(status, status_of(true, false, std::nullopt, backup.string()));
  const auto key = kept_key();
  ASSERT_TRUE(key.has_value());
  auto db = connect(db_path, *key);
  EXPECT_EQ(query_int(*db, "SELECT COUNT(*) FROM legacy WHERE note IN ('one', 'two', 'three')"), 3);
  EXPECT_EQ(
      capture.lines_with(" INFO zolt_store::encryption: database encrypted tables=1 rows=3").size(),
      1u);
  // The plain backup left by the conversion is itself encrypted once the database is; the
  // migrations of the converted database have their own backup.
  auto names = backups();
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"zolt-20250102T034455.678Z-pre-migrate.db",
                                             std::string(kConversionBackupName)}));
  EXPECT_EQ(sqlite_file_kind(backup), SqliteFileKind::Other);
  EXPECT_EQ(query_int(*connect(backup, *key), "SELECT COUNT(*) FROM legacy"), 3);
}

TEST_F(EncryptionIntegration, AnEncryptedDatabaseOpensWithItsKeyOrStaysLocked) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // the credential entry; none: no entry
    bool unavailable;
    std::optional<std::string> locked;  // none: opens
  };
  const std::string padded = " " + std::string(kKeyText) + " ";
  std::string upper(kKeyText);
  std::ranges::transform(upper, upper.begin(), [](char c) { return std::toupper(c); });
  const Case cases[] = {
      {"its key", std::string(kKeyText), false, std::nullopt},
      {"its key with spaces", padded, false, std::nullopt},
      {"its key in upper case", upper, false, std::nullopt},
      {"no key", std::nullopt, false, std::string(kLockedNoKey)},
      {"another database's key", std::string(kOtherKeyText), false, std::string(kLockedWrongKey)},
      {"a damaged key", std::string(kKeyText.substr(1)), false,
       "Dovra couldn't read its database key from Windows Credential Manager (the database key "
       "in the credential store is damaged). Restart the computer and try again, or enter the "
       "recovery key."},
      {"an unavailable store", std::string(kKeyText), true,
       "Dovra couldn't read its database key from Windows Credential Manager (credential store "
       "unavailable: no session). Restart the computer and try again, or enter the recovery "
       "key."},
  };
  make_encrypted();
  for (const auto& c : cases) {
    forget_key();
    if (c.stored) keep_key(*c.stored);
    credentials.unavailable = c.unavailable;
    auto prepared = prepare();
    credentials.unavailable = false;
    if (!c.locked) {
      EXPECT_EQ(open_status(std::move(prepared)), status_of(true)) << c.name;
      continue;
    }
    ASSERT_TRUE(prepared.has_value()) << c.name << ": " << prepared.error().text();
    const auto* locked = std::get_if<LockedDatabase>(&*prepared);
    ASSERT_NE(locked, nullptr) << c.name;
    EXPECT_EQ(locked->status, status_of(false, false, std::nullopt, std::nullopt, c.locked))
        << c.name;
    EXPECT_EQ(kept_key(), c.stored) << c.name << ": the entry stays as it was";
  }
}

TEST_F(EncryptionIntegration, WithoutAKeptKeyThePlainOrNewDatabaseOpensUnencrypted) {
  struct Case {
    const char* name;
    bool plain;
    bool unavailable;
    std::string reason;
  };
  const Case cases[] = {
      {"new, store unavailable", false, true, "credential store unavailable: no session"},
      {"plain, store forgets", true, false, std::string(kDatabaseKeyNotKept)},
  };
  for (const auto& c : cases) {
    fs::remove_all(db_path.parent_path());
    if (c.plain) make_plain();
    credentials.unavailable = c.unavailable;
    credentials.forgets_writes = !c.unavailable;
    testkit::LogCapture capture;
    const auto status = open_status(prepare());
    EXPECT_EQ(status.error,
              "The database isn't encrypted: Dovra couldn't keep a key in Windows "
              "Credential Manager (" +
                  c.reason + "). It tries again at the next start.")
        << c.name;
    EXPECT_FALSE(status.encrypted) << c.name;
    EXPECT_EQ(sqlite_file_kind(db_path), SqliteFileKind::Plain) << c.name;
    EXPECT_EQ(capture
                  .lines_with(" ERROR zolt_store::encryption: no database key; the database stays "
                              "unencrypted error=\"" +
                              c.reason + "\"")
                  .size(),
              1u)
        << c.name;
  }
}

TEST_F(EncryptionIntegration, ABusyDatabaseIsConvertedOnceItIsFreeWithinTheWait) {
  struct Case {
    Milliseconds busy_for;
    std::size_t attempts;
    bool encrypted;
  };
  for (const auto& c : {Case{5s, 11, true}, Case{25s, 41, false}}) {
    fs::remove_all(db_path.parent_path());
    forget_key();
    make_plain();
    auto& clock = runtime.clock();
    const auto start = clock.steady_now();
    std::vector<Milliseconds> attempts;
    DatabaseConverter convert = [&, free_at = start + c.busy_for](fs::path path, Secret key,
                                                                  bool backup, Clock& at) {
      attempts.push_back(std::chrono::duration_cast<Milliseconds>(at.steady_now() - start));
      return convert_once_free(free_at, std::move(path), std::move(key), backup, at);
    };
    testing::Spawned<StoreResult<PreparedDatabase>> prepared(
        runtime.io, prepare_database_encryption(db_path, kMaxWait, services(std::move(convert))));
    // Time moves once the start is waiting for its first retry.
    testing::run_until(runtime.io, [&] { return clock.sleeper_count() > 0 || prepared.done(); });
    clock.advance_and_run(runtime.io, std::min<Milliseconds>(c.busy_for, kMaxWait));
    testing::run_until(runtime.io, [&] { return prepared.done(); });

    ASSERT_EQ(attempts.size(), c.attempts) << c.busy_for.count();
    for (std::size_t i = 0; i < attempts.size(); ++i) EXPECT_EQ(attempts[i], i * 500ms);
    const auto status = open_status(std::move(prepared.value()));
    EXPECT_EQ(status.encrypted, c.encrypted);
    EXPECT_EQ(sqlite_file_kind(db_path),
              c.encrypted ? SqliteFileKind::Other : SqliteFileKind::Plain);
    if (!c.encrypted) {
      EXPECT_EQ(status.error,
                "Dovra couldn't encrypt the database, so it stays as it was, not encrypted: "
                "database error: database is locked (code 5). It tries again at the next start.");
      auto db = connect(db_path, std::nullopt);
      EXPECT_EQ(query_int(*db, "SELECT COUNT(*) FROM legacy"), 3);
    }
  }
}

TEST_F(EncryptionIntegration, AConversionRefusalIsNotRetriedAndLeavesTheDatabasePlain) {
  make_plain();
  std::size_t attempts = 0;
  DatabaseConverter refuse = [&](fs::path path, Secret key, bool backup, Clock& clock) {
    ++attempts;
    return refuse_conversion(std::move(path), std::move(key), backup, clock);
  };
  testkit::LogCapture capture;
  const auto status = open_status(testing::run(
      runtime.io, prepare_database_encryption(db_path, kMaxWait, services(std::move(refuse)))));
  EXPECT_EQ(attempts, 1u);
  EXPECT_EQ(status.error,
            "Dovra couldn't encrypt the database, so it stays as it was, not encrypted: stored "
            "data is invalid: the database is in use; it can't be encrypted now. It tries again "
            "at the next start.");
  EXPECT_EQ(
      capture.lines_with(" ERROR zolt_store::encryption: " + std::string(kConversionFailed)).size(),
      1u);
}

TEST_F(EncryptionIntegration, TheOldFileEncryptionIsUndoneOnceAndTriedAgainAfterAFailure) {
  const auto marker = db_path.parent_path() / "db-encryption.json";
  const auto wal = fs::path(db_path) += "-wal";
  const auto backups = db_path.parent_path() / "backups";
  make_encrypted();
  keep_key();

  // No marker and nothing encrypted: nothing to do.
  EXPECT_FALSE(open_status(prepare()).efs_retired);
  EXPECT_TRUE(file_encryption.decrypted.empty());

  // A marker alone, as the Linux implementation always finds things.
  std::ofstream(marker).close();
  auto platform = platform_file_encryption();
  auto prepared = testing::run(
      runtime.io,
      prepare_database_encryption(db_path, kMaxWait,
                                  EncryptionServices(credentials, *platform, runtime.clock())));
  EXPECT_EQ(open_status(std::move(prepared)), status_of(true, true));
  EXPECT_FALSE(fs::exists(marker));

  // An encrypted log file next to a database that is not: only the log is decrypted.
  std::ofstream(wal).close();
  file_encryption.encrypted = {wal};
  EXPECT_EQ(open_status(prepare()), status_of(true, true));
  EXPECT_EQ(file_encryption.decrypted, std::vector<fs::path>{wal});

  // A backup that cannot be decrypted: the start goes on, the marker stays for the next one.
  fs::create_directories(backups);
  std::ofstream(backups / "old.db").close();
  std::ofstream(marker).close();
  file_encryption.decrypted.clear();
  file_encryption.encrypted = {db_path, backups / "old.db"};
  file_encryption.undecryptable = {backups / "old.db"};
  testkit::LogCapture capture;
  const auto failed = open_status(prepare());
  const std::string reason = (backups / "old.db").string() + ": Permission denied";
  EXPECT_EQ(failed, status_of(true, false,
                              "Dovra couldn't undo the old Windows file encryption (" + reason +
                                  "); it tries again at the next start."));
  EXPECT_EQ(file_encryption.decrypted, (std::vector<fs::path>{db_path, backups / "old.db"}));
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_EQ(capture
                .lines_with(" WARN zolt_store::encryption: couldn't undo the old Windows file "
                            "encryption error=\"" +
                            reason + "\"")
                .size(),
            1u);
}

TEST_F(EncryptionIntegration, TheLastProblemOfAStartIsTheOneReported) {
  // The undo fails, then the conversion: the conversion's message wins.
  make_plain();
  std::ofstream(db_path.parent_path() / "db-encryption.json").close();
  file_encryption.encrypted = {db_path};
  file_encryption.undecryptable = {db_path};
  auto status = open_status(testing::run(
      runtime.io, prepare_database_encryption(db_path, kMaxWait, services(refuse_conversion))));
  EXPECT_TRUE(status.error->starts_with("Dovra couldn't encrypt the database")) << *status.error;

  // The undo fails, then a backup cannot be encrypted: the earlier message stays.
  file_encryption.undecryptable.clear();
  fs::remove_all(db_path.parent_path());
  make_encrypted();
  keep_key();
  const auto broken = testing::not_a_database();
  fs::create_directories(db_path.parent_path() / "backups");
  std::ofstream(db_path.parent_path() / "backups" / "bad.db", std::ios::binary) << broken;
  status = open_status(prepare());
  EXPECT_EQ(status.error,
            "Some backups couldn't be encrypted: bad.db: database error: file is not a database "
            "(code 26)");
  std::ofstream(db_path.parent_path() / "db-encryption.json").close();
  file_encryption.encrypted = {db_path};
  file_encryption.undecryptable = {db_path};
  status = open_status(prepare());
  EXPECT_TRUE(status.error->starts_with("Dovra couldn't undo the old Windows file encryption"))
      << *status.error;
}

TEST_F(EncryptionIntegration, AFileThatCannotBeClassifiedStopsTheStart) {
  fs::create_directories(db_path);  // a folder where the database belongs
  const auto prepared = prepare();
  ASSERT_FALSE(prepared.has_value());
  EXPECT_EQ(prepared.error().kind(), StoreErrorKind::Io);
}

}  // namespace
}  // namespace zolt::store
