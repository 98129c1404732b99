#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <fstream>
#include <string>
#include <vector>
#include <zolt/store/files.hpp>
#include <zolt/store/migrations.hpp>
#include <zolt/store/store.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store {
namespace {

using testing::connect;
using testing::exec;
using testing::kKeyText;
using testing::query_int;
using testing::run;

// 2025-01-02T03:44:55.678Z
constexpr UtcTime kStart{Milliseconds(1'735'789'495'678)};
constexpr std::string_view kBackupName = "zolt-20250102T034455.678Z-pre-migrate.db";

std::vector<std::string> backups(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder / "backups")) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "backups")) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class OpenStoreIntegration : public ::testing::Test {
 protected:
  StoreResult<Store> open(std::optional<std::string_view> key_text = kKeyText,
                          const std::filesystem::path& file = {}) {
    std::optional<Secret> key;
    if (key_text) key = testing::key(*key_text);
    return run(io, open_store(file.empty() ? db_path : file, std::move(key), clock));
  }

  // A database whose program stopped after migration `version`.
  void stop_after(std::size_t version) {
    std::filesystem::create_directories(db_path.parent_path());
    auto db = connect(db_path, kKeyText);
    ASSERT_TRUE(sql::run_migrations(*db, std::span(MIGRATIONS).first(version)).has_value());
  }

  std::int64_t count(const Store& store, std::string sql) {
    auto value = run(io, store.pool().run([sql](sql::Connection& c) {
      return c.fetch_optional<std::int64_t>(sql);
    }));
    EXPECT_TRUE(value.has_value()) << sql << ": " << value.error().text();
    return value && *value ? **value : -1;
  }

  testkit::TempDir folder;
  std::filesystem::path db_path = folder / "data" / "zolt.db";
  testing::Runtime runtime{kStart};
  boost::asio::io_context& io = runtime.io;
  testkit::FakeClock& clock = runtime.clock();
};

TEST_F(OpenStoreIntegration, AFreshDatabaseIsEncryptedAndMigratedAndASecondOpenAppliesNothing) {
  const std::string history =
      "SELECT group_concat(version || ':' || success || ':' || execution_time || ':' || "
      "installed_on || ':' || hex(checksum), ',') FROM migration_history";
  std::string first;
  {
    auto store = open();
    ASSERT_TRUE(store.has_value()) << store.error().text();
    EXPECT_EQ(count(*store, "SELECT COUNT(*) FROM migration_history WHERE success = 1"), 17);
    auto text = run(io, store->pool().run([&](sql::Connection& c) {
      return c.fetch_optional<std::string>(history);
    }));
    first = **text;
    run(io, store_close(*store));
  }
  EXPECT_EQ(sqlite_file_kind(db_path), SqliteFileKind::Other);
  EXPECT_TRUE(backups(db_path.parent_path()).empty()) << "a new database gets no backup";

  auto again = open();
  ASSERT_TRUE(again.has_value()) << again.error().text();
  EXPECT_EQ(run(io, again->pool().run([&](sql::Connection& c) {
              return c.fetch_optional<std::string>(history);
            }))->value_or(""),
            first);
  EXPECT_TRUE(backups(db_path.parent_path()).empty());
  const auto pending = run(io, migrations_pending(*again));
  ASSERT_TRUE(pending.has_value());
  EXPECT_FALSE(*pending);
}

TEST_F(OpenStoreIntegration, ADatabaseStoppedAfterMigrationFiveKeepsItsRowsAndLinks) {
  stop_after(5);
  {
    auto db = connect(db_path, kKeyText);
    exec(*db,
         "INSERT INTO broker_account (id, broker, label, client_id, config, created_at, updated_at)"
         "  VALUES ('acc-1', 'dhan', 'Main', 'C1', '{\"segment\":\"NSE\"}', 10, 11),"
         "         ('acc-2', 'kite', 'Spare', NULL, '{}', 12, 13);"
         "INSERT INTO strategy (id, name, enabled, mode, broker_account_id, webhook_id, config,"
         "                      created_at, updated_at)"
         "  VALUES ('s-1', 'Trend', 1, 'live', 'acc-1', 'w-1', '{}', 20, 21),"
         "         ('s-2', 'Range', 0, 'paper', 'acc-2', 'w-2', '{}', 22, 23),"
         "         ('s-3', 'Manual', 0, 'paper', NULL, 'w-3', '{}', 24, 25);"
         "INSERT INTO position (mode, strategy_id, exchange, tradingsymbol, product, net_quantity,"
         "                      average_price, realised_pnl, updated_at, best_price)"
         "  VALUES ('paper', 's-1', 'NSE', 'SBIN', 'MIS', 10, '801.50', '0', 30, '805.25');"
         "INSERT INTO risk_day (trading_date, scope, mode, trades, stops)"
         "  VALUES ('2025-01-02', 'global', 'live', 3, 1);");
  }
  testkit::LogCapture capture;
  auto store = open();
  ASSERT_TRUE(store.has_value()) << store.error().text();

  EXPECT_EQ(count(*store, "SELECT COUNT(*) FROM migration_history WHERE success = 1"), 17);
  EXPECT_EQ(count(*store,
                  "SELECT COUNT(*) FROM strategy WHERE "
                  "(id = 's-1' AND broker_account_id = 'acc-1') OR "
                  "(id = 's-2' AND broker_account_id = 'acc-2') OR "
                  "(id = 's-3' AND broker_account_id IS NULL)"),
            3)
      << "every strategy points at the account it pointed at before the rebuild";
  EXPECT_EQ(count(*store,
                  "SELECT COUNT(*) FROM broker_account WHERE id = 'acc-1' AND "
                  "broker = 'dhan' AND client_id = 'C1' AND "
                  "config = '{\"segment\":\"NSE\"}' AND created_at = 10"),
            1);
  EXPECT_EQ(count(*store,
                  "SELECT COUNT(*) FROM position WHERE best_price = '805.25' AND "
                  "exit_quantity = 0 AND leg IS NULL AND closed_at IS NULL"),
            1);
  EXPECT_EQ(count(*store, "SELECT kill_by_user + stops * 10 + trades * 100 FROM risk_day"), 310);
  EXPECT_EQ(count(*store, "SELECT COUNT(*) FROM temp.sqlite_master"), 0);
  // The rebuilt table still guards the strategies' links.
  auto unknown_account = run(io, store->pool().run([](sql::Connection& c) {
    return c.execute("UPDATE strategy SET broker_account_id = 'nobody' WHERE id = 's-3'");
  }));
  ASSERT_FALSE(unknown_account.has_value());
  EXPECT_EQ(unknown_account.error().code, 787);  // foreign key constraint

  // The backup is the database as it was, encrypted with the same key.
  ASSERT_EQ(backups(db_path.parent_path()), std::vector<std::string>{std::string(kBackupName)});
  const auto backup = db_path.parent_path() / "backups" / kBackupName;
  auto copy = connect(backup, kKeyText);
  EXPECT_EQ(query_int(*copy, "SELECT MAX(version) FROM migration_history"), 5);
  EXPECT_EQ(query_int(*copy, "SELECT COUNT(*) FROM strategy"), 3);
  EXPECT_EQ(capture.lines_with(" INFO zolt_store: backed up database before migrating backup=\"" +
                               backup.string() + "\""),
            std::vector<std::string>(1, capture.lines_with(kBackedUp).at(0)));
}

TEST_F(OpenStoreIntegration, EveryStoppingPointEndsWithTheSchemaOfAFreshDatabase) {
  const std::string schema_query =
      "SELECT group_concat(type || ' ' || name || ': ' || sql, char(10)) FROM "
      "(SELECT * FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name)";
  std::string fresh;
  {
    auto store = open(kKeyText, folder / "fresh.db");
    ASSERT_TRUE(store.has_value());
    fresh = run(io, store->pool().run([&](sql::Connection& c) {
              return c.fetch_optional<std::string>(schema_query);
            }))->value_or("");
  }
  ASSERT_NE(fresh.find("CREATE TABLE \"broker_account\""), std::string::npos);
  for (std::size_t version = 1; version < MIGRATIONS.size(); ++version) {
    std::filesystem::remove_all(db_path.parent_path());
    stop_after(version);
    auto store = open();
    ASSERT_TRUE(store.has_value()) << version << ": " << store.error().text();
    EXPECT_EQ(run(io, store->pool().run([&](sql::Connection& c) {
                return c.fetch_optional<std::string>(schema_query);
              }))->value_or(""),
              fresh)
        << "stopped after " << version;
  }
}

TEST_F(OpenStoreIntegration, RefusesAFileThatCannotMatchTheKey) {
  struct Case {
    const char* name;
    std::string content;  // "plain" and "encrypted": a database of that kind
    std::optional<std::string_view> key;
    std::optional<StoreErrorKind> refusal;
  };
  const Case cases[] = {
      {"empty file, key", "", kKeyText, std::nullopt},
      {"empty file, no key", "", std::nullopt, std::nullopt},
      {"short file, no key", "SQLite", std::nullopt, StoreErrorKind::NoKey},
      {"short file, key", "SQLite", kKeyText, StoreErrorKind::WrongKey},
      {"plain, key", "plain", kKeyText, StoreErrorKind::NotEncrypted},
      {"encrypted, no key", "encrypted", std::nullopt, StoreErrorKind::NoKey},
      {"encrypted, other key", "encrypted", testing::kOtherKeyText, StoreErrorKind::WrongKey},
      {"encrypted, key that is no hex text", "encrypted", "00'; ATTACH 'x' AS y; --",
       StoreErrorKind::WrongKey},
  };
  for (const auto& c : cases) {
    const auto file = folder / c.name / "zolt.db";
    std::filesystem::create_directories(file.parent_path());
    if (c.content == "plain" || c.content == "encrypted") {
      auto db = connect(
          file, c.content == "plain" ? std::nullopt : std::optional<std::string_view>(kKeyText));
      exec(*db, "CREATE TABLE t (x INTEGER)");
    } else {
      std::ofstream(file, std::ios::binary) << c.content;
    }
    const auto opened = open(c.key, file);
    EXPECT_TRUE(backups(file.parent_path()).empty()) << c.name;
    if (!c.refusal) {
      EXPECT_TRUE(opened.has_value()) << c.name << ": " << opened.error().text();
      if (opened) {
        EXPECT_EQ(count(*opened, "SELECT COUNT(*) FROM migration_history"), 17);
      }
      EXPECT_EQ(sqlite_file_kind(file), c.key ? SqliteFileKind::Other : SqliteFileKind::Plain);
      continue;
    }
    ASSERT_FALSE(opened.has_value()) << c.name;
    EXPECT_EQ(opened.error().kind(), *c.refusal) << c.name << ": " << opened.error().text();
  }
}

TEST_F(OpenStoreIntegration, BacksUpOnlyWhenMigrationsArePending) {
  struct Case {
    const char* name;
    bool migrated;        // all migrations ran before `arrange`
    const char* arrange;  // on a plain database, before the open
    bool backup;
  };
  const Case cases[] = {
      {"tables without a migration record", false, "CREATE TABLE legacy (x INTEGER)", true},
      {"only engine tables", false, "CREATE TABLE t (x); ANALYZE; DROP TABLE t", false},
      {"all versions recorded", true, "", false},
      {"version 16 missing", true,
       "ALTER TABLE position DROP COLUMN leg; DELETE FROM migration_history WHERE version = 16",
       true},
  };
  for (const auto& c : cases) {
    const auto file = folder / c.name / "zolt.db";
    std::filesystem::create_directories(file.parent_path());
    {
      auto db = connect(file, std::nullopt);
      if (c.migrated) {
        ASSERT_TRUE(sql::run_migrations(*db, MIGRATIONS).has_value());
      }
      exec(*db, c.arrange);
    }
    const auto store = open(std::nullopt, file);
    ASSERT_TRUE(store.has_value()) << c.name << ": " << store.error().text();
    EXPECT_EQ(backups(file.parent_path()), c.backup
                                               ? std::vector<std::string>{std::string(kBackupName)}
                                               : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(count(*store, "SELECT COUNT(*) FROM migration_history"), 17) << c.name;
  }
}

TEST_F(OpenStoreIntegration, ADatabaseFromANewerProgramIsRefusedAfterItsBackup) {
  stop_after(15);  // later ones pending, so the open backs up first
  {
    auto db = connect(db_path, kKeyText);
    exec(*db,
         "INSERT INTO migration_history (version, description, success, checksum, execution_time)"
         " VALUES (18, 'future', 1, x'00', 1)");
  }
  const auto opened = open();
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(opened.error().text(),
            "migration error: migration 18 was previously applied but is missing in the "
            "resolved migrations");
  EXPECT_EQ(backups(db_path.parent_path()).size(), 1u);
}

TEST_F(OpenStoreIntegration, AfterCloseEveryCopyFailsAtOnce) {
  auto store = open();
  ASSERT_TRUE(store.has_value());
  const Store copy = *store;
  run(io, store_close(*store));
  EXPECT_EQ(store->pool().counters().open, 0u);
  const auto pending = run(io, migrations_pending(copy));
  ASSERT_FALSE(pending.has_value());
  EXPECT_EQ(pending.error().text(), "database error: the database connection pool is closed");
}

TEST(BackupNames, StampAndFolder) {
  EXPECT_EQ(backup_stamp(kStart), "20250102T034455.678Z");
  EXPECT_EQ(backup_stamp(UtcTime{}), "19700101T000000.000Z");
  EXPECT_EQ(backups_folder("zolt.db"), std::filesystem::path("./backups"));
  EXPECT_EQ(backups_folder("/data/app/zolt.db"), std::filesystem::path("/data/app/backups"));
}

}  // namespace
}  // namespace zolt::store
