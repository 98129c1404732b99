#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <zolt/store/conversion.hpp>
#include <zolt/store/files.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "encryption_test_support.hpp"
#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store {
namespace {

namespace fs = std::filesystem;
using testing::connect;
using testing::exec;
using testing::kConversionBackupName;
using testing::kConversionStart;
using testing::kKeyText;
using testing::query_int;

// Rows of every kind, in a table whose name needs quoting too.
constexpr std::string_view kPlainRows =
    "CREATE TABLE account (id TEXT PRIMARY KEY, label TEXT, cash REAL, photo BLOB);"
    "CREATE TABLE \"odd \"\"name\"\"\" (x INTEGER);"
    "CREATE INDEX account_label ON account (label);"
    "INSERT INTO account VALUES ('a1', 'Main', 12.5, x'00ff'), ('a2', NULL, -3, NULL);"
    "INSERT INTO \"odd \"\"name\"\"\" VALUES (1), (2), (3);"
    "CREATE TABLE stats (x); ANALYZE; DROP TABLE stats;"
    "PRAGMA user_version = 7;";

void write_file(const fs::path& file, std::string_view content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string table_dump(sql::Connection& db) {
  auto rows = db.fetch_all(
      "SELECT group_concat(id || '|' || ifnull(label, '-') || '|' || cash || '|' || "
      "ifnull(hex(photo), '-'), ';') FROM account",
      [](const sql::Row& row) { return row.get<std::string>(0); });
  EXPECT_TRUE(rows.has_value());
  return rows && !rows->empty() ? rows->front() : "";
}

class ConversionIntegration : public ::testing::Test {
 protected:
  StoreResult<EncryptionSummary> convert(bool backup, const fs::path& file = {}) {
    return testing::run(
        runtime.io, encrypt_plain_database(file.empty() ? db_path : file, testing::key(), backup,
                                           runtime.clock()));
  }
  std::optional<std::string> encrypt_backups() {
    return testing::run(runtime.io,
                        encrypt_plain_backups(db_path, testing::key(), runtime.clock()));
  }
  void make_plain(const fs::path& file, std::string_view sql = kPlainRows) {
    fs::create_directories(file.parent_path());
    auto db = connect(file, std::nullopt);
    exec(*db, sql);
  }

  testkit::TempDir folder;
  fs::path db_path = folder / "data" / "zolt.db";
  testing::Runtime runtime{kConversionStart};
};

TEST_F(ConversionIntegration, APlainDatabaseBecomesEncryptedWithEveryRowAndAPlainBackup) {
  make_plain(db_path);
  // A row that is only in the log, as a program that stopped without its checkpoint leaves it.
  std::string before;
  {
    auto db = connect(db_path, std::nullopt);
    exec(*db, "PRAGMA wal_autocheckpoint = 0");
    ASSERT_EQ(sqlite3_db_config(db->raw_handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr),
              SQLITE_OK);
    exec(*db, "INSERT INTO account VALUES ('a3', 'Late', 0, x'01')");
    before = table_dump(*db);
  }
  ASSERT_GT(fs::file_size(fs::path(db_path) += "-wal"), 0u);
  fs::path leftover = db_path;
  leftover += kConversionSuffix;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    write_file(fs::path(leftover) += suffix, "leftover of an interrupted run");
  }

  const auto summary = convert(true);
  ASSERT_TRUE(summary.has_value()) << summary.error().text();
  EXPECT_EQ(summary->tables, 2u);
  EXPECT_EQ(summary->rows, 6);  // 3 accounts and 3 odd rows
  const auto backup = db_path.parent_path() / "backups" / kConversionBackupName;
  EXPECT_EQ(summary->backup, backup);

  EXPECT_EQ(sqlite_file_kind(db_path), SqliteFileKind::Other);
  for (const char* suffix : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(fs::path(db_path) += suffix));
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(fs::path(leftover) += suffix)) << suffix;
  }
  auto encrypted = connect(db_path, kKeyText);
  EXPECT_EQ(table_dump(*encrypted), before);
  EXPECT_EQ(query_int(*encrypted, "SELECT COUNT(*) FROM \"odd \"\"name\"\"\""), 3);
  EXPECT_EQ(query_int(*encrypted, "PRAGMA user_version"), 7);
  EXPECT_EQ(
      query_int(*encrypted, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'account_label'"), 1);

  ASSERT_EQ(sqlite_file_kind(backup), SqliteFileKind::Plain);
  auto copy = connect(backup, std::nullopt);
  EXPECT_EQ(table_dump(*copy), before);
}

TEST_F(ConversionIntegration, ADatabaseWithoutTablesConvertsAndWithoutBackupNoFolderIsMade) {
  make_plain(db_path, "PRAGMA user_version = 1");
  const auto summary = convert(false);
  ASSERT_TRUE(summary.has_value()) << summary.error().text();
  EXPECT_EQ(summary->tables, 0u);
  EXPECT_EQ(summary->rows, 0);
  EXPECT_FALSE(summary->backup.has_value());
  EXPECT_FALSE(fs::exists(db_path.parent_path() / "backups"));
  EXPECT_EQ(sqlite_file_kind(db_path), SqliteFileKind::Other);
}

TEST_F(ConversionIntegration, RefusesAnythingButAPlainDatabaseAndChangesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file; "encrypted": an encrypted database
  };
  const Case cases[] = {{"missing", std::nullopt}, {"empty", ""}, {"encrypted", "encrypted"}};
  for (const auto& c : cases) {
    const auto file = folder / c.name / "zolt.db";
    fs::create_directories(file.parent_path());
    if (c.content == "encrypted") {
      auto db = connect(file, kKeyText);
      exec(*db, "CREATE TABLE t (x)");
    } else if (c.content) {
      write_file(file, *c.content);
    }
    const auto listing = [&] {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        files.push_back(entry.path());
      }
      std::ranges::sort(files);
      return files;
    };
    const auto before = listing();
    const auto refused = convert(true, file);
    ASSERT_FALSE(refused.has_value()) << c.name;
    EXPECT_EQ(refused.error().text(),
              "stored data is invalid: " + file.string() + " is not a plain SQLite database")
        << c.name;
    EXPECT_EQ(listing(), before) << c.name << ": no copy, folder or backup";
  }
}

TEST_F(ConversionIntegration, EncryptsThePlainDatabaseFilesInBackupsAndReportsFailures) {
  const auto backups = db_path.parent_path() / "backups";
  make_plain(backups / "a.db");
  make_plain(backups / "b.DB");
  make_plain(backups / ".db");
  make_plain(backups / "notes.txt");
  fs::create_directories(backups / "folder.db");
  {
    auto db = connect(backups / "c.db", "00" + std::string(kKeyText.substr(2)));
    exec(*db, "CREATE TABLE t (x)");
  }
  // A plain header over pages that are no database: each fails its conversion.
  const auto broken = testing::not_a_database();
  write_file(backups / "d.db", broken);
  write_file(backups / "e.db", broken);

  testkit::LogCapture capture;
  const auto message = encrypt_backups();

  EXPECT_EQ(sqlite_file_kind(backups / "a.db"), SqliteFileKind::Other);
  EXPECT_EQ(query_int(*connect(backups / "a.db", kKeyText), "SELECT COUNT(*) FROM account"), 2);
  for (const char* untouched : {"b.DB", ".db", "notes.txt"}) {
    EXPECT_EQ(sqlite_file_kind(backups / untouched), SqliteFileKind::Plain) << untouched;
  }
  const auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(backups)) {
      found.push_back(entry.path().filename().string());
    }
    std::ranges::sort(found);
    return found;
  }();
  EXPECT_EQ(names, (std::vector<std::string>{".db", "a.db", "b.DB", "c.db", "d.db", "e.db",
                                             "folder.db", "notes.txt"}))
      << "no backup of a backup";

  ASSERT_TRUE(message.has_value());
  const std::string d_error = "d.db: database error: file is not a database (code 26)";
  const std::string e_error = "e.db: database error: file is not a database (code 26)";
  EXPECT_EQ(*message, "Some backups couldn't be encrypted: " + d_error + "; " + e_error);
  EXPECT_EQ(
      capture.lines_with(" INFO zolt_store::encryption: encrypted plain backups backups=1").size(),
      1u);
  const auto warnings = capture.lines_with(kBackupsNotEncrypted);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(" WARN zolt_store::encryption: "), std::string::npos) << warnings[0];
}

TEST_F(ConversionIntegration, WithoutABackupsFolderNothingIsLoggedOrReported) {
  testkit::LogCapture capture;
  EXPECT_EQ(encrypt_backups(), std::nullopt);
  EXPECT_TRUE(capture.lines_with("zolt_store::encryption").empty());
}

}  // namespace
}  // namespace zolt::store
