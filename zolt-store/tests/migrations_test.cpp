#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>
#include <zolt/store/migrations.hpp>
#include <zolt/store/sql/migrate.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "store_test_support.hpp"

namespace zolt::store::sql {
namespace {

using testing::connect;
using testing::exec;
using testing::query_int;

// version, success, checksum, execution_time, installed_on
using Record = std::tuple<std::int64_t, std::int64_t, Blob, std::int64_t, std::string>;

std::vector<Record> records(Connection& db) {
  auto rows = db.fetch_all(
      "SELECT version, success, checksum, execution_time, installed_on FROM migration_history "
      "ORDER BY version",
      [](const Row& row) {
        return Record{row.get<std::int64_t>(0), row.get<std::int64_t>(1), row.get<Blob>(2),
                      row.get<std::int64_t>(3), row.get<std::string>(4)};
      });
  EXPECT_TRUE(rows.has_value());
  return rows ? *rows : std::vector<Record>{};
}

class MigrationsIntegration : public ::testing::Test {
 protected:
  testkit::TempDir folder;
  std::unique_ptr<Connection> db = connect(folder / "zolt.db", testing::kKeyText);
};

TEST_F(MigrationsIntegration, EmbeddedTextsAreTheFilesInVersionOrder) {
  ASSERT_EQ(MIGRATIONS.size(), 17u);
  for (std::size_t i = 0; i < MIGRATIONS.size(); ++i) {
    EXPECT_EQ(MIGRATIONS[i].version, static_cast<std::int64_t>(i + 1));
    EXPECT_FALSE(MIGRATIONS[i].sql.empty());
  }
  EXPECT_EQ(MIGRATIONS[5].description, "broker kinds");
  EXPECT_TRUE(MIGRATIONS[0].sql.starts_with("CREATE TABLE app_setting (\n"));
  EXPECT_TRUE(MIGRATIONS[15].sql.ends_with("ADD COLUMN leg INTEGER;\n"));
  EXPECT_TRUE(MIGRATIONS[16].sql.starts_with("CREATE INDEX instrument_symbol_search"));
}

TEST_F(MigrationsIntegration, AllRunOnceEachRecordedWithItsChecksum) {
  ASSERT_TRUE(run_migrations(*db, MIGRATIONS).has_value());
  const auto first = records(*db);
  ASSERT_EQ(first.size(), 17u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    const auto& [version, success, checksum, time, installed] = first[i];
    EXPECT_EQ(version, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(success, 1);
    const Checksum want = migration_checksum(MIGRATIONS[i].sql);
    EXPECT_EQ(checksum, Blob(want.begin(), want.end()));
    EXPECT_GE(time, 0) << "the run time replaces the -1 written with the row";
  }
  ASSERT_TRUE(run_migrations(*db, MIGRATIONS).has_value());
  EXPECT_EQ(records(*db), first) << "a second run applies nothing";
}

TEST_F(MigrationsIntegration, ChecksumIsSha384OfTheExactBytes) {
  const Checksum empty = migration_checksum("");
  EXPECT_EQ(empty[0], 0x38);  // SHA-384("") = 38b060a751ac9638...
  EXPECT_EQ(empty[1], 0xb0);
  EXPECT_EQ(empty[47], 0x5b);
  EXPECT_NE(migration_checksum("SELECT 1;\n"), migration_checksum("SELECT 1;\r\n"));
}

TEST_F(MigrationsIntegration, RefusesAnEditedAPartialOrAnUnknownMigration) {
  ASSERT_TRUE(run_migrations(*db, std::span(MIGRATIONS).first(4)).has_value());

  std::vector<Migration> edited(MIGRATIONS.begin(), MIGRATIONS.end());
  const std::string changed = std::string(edited[2].sql) + " ";
  edited[2].sql = changed;
  const auto refused = run_migrations(*db, edited);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().text(), "migration 3 was previously applied but has been modified");
  EXPECT_EQ(records(*db).size(), 4u) << "nothing after the refused migration ran";

  // Only migrations 1 to 3 known: the recorded 4 is unknown to such a program.
  const auto newer = run_migrations(*db, std::span(MIGRATIONS).first(3));
  ASSERT_FALSE(newer.has_value());
  EXPECT_EQ(newer.error().text(),
            "migration 4 was previously applied but is missing in the resolved migrations");

  exec(*db, "UPDATE migration_history SET success = 0 WHERE version IN (2, 3)");
  const auto partial = run_migrations(*db, MIGRATIONS);
  ASSERT_FALSE(partial.has_value());
  EXPECT_EQ(partial.error().kind, MigrateErrorKind::Partial);
  EXPECT_EQ(partial.error().version, 2);
  EXPECT_EQ(records(*db).size(), 4u);
}

TEST_F(MigrationsIntegration, AFailingMigrationLeavesNothingOfItselfAndKeepsEarlierOnes) {
  const Migration failing[] = {
      {1, "one", "CREATE TABLE one (x INTEGER);\n"},
      {2, "two", "CREATE TABLE two (x INTEGER);\nCREAT TABLE three (x INTEGER);\n"},
      {3, "three", "CREATE TABLE three (x INTEGER);\n"},
  };
  const auto stopped = run_migrations(*db, failing);
  ASSERT_FALSE(stopped.has_value());
  EXPECT_EQ(stopped.error().kind, MigrateErrorKind::Execute);
  EXPECT_TRUE(stopped.error().text().starts_with("while executing migration 2: near \"CREAT\""))
      << stopped.error().text();
  EXPECT_EQ(
      query_int(*db, "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('one', 'two', 'three')"),
      1);
  EXPECT_EQ(records(*db).size(), 1u);
  EXPECT_FALSE(db->in_transaction());
}

}  // namespace
}  // namespace zolt::store::sql
