#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <zolt/store/files.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store::sql {
namespace {

using testing::connect;
using testing::exec;
using testing::kKeyText;
using testing::kOtherKeyText;
using testing::query_int;

class SqlConnectionIntegration : public ::testing::Test {
 protected:
  testkit::TempDir folder;
};

TEST_F(SqlConnectionIntegration, TypedBindsReadBackAsBound) {
  auto db = connect(folder / "plain.db", std::nullopt);
  auto statement = db->prepare("SELECT ?, ?, ?, ?, ?, ?, ?, ?");
  ASSERT_TRUE(statement.has_value());
  const Blob bytes{0, 1, 255};
  ASSERT_TRUE(statement
                  ->bind_all(std::numeric_limits<std::int64_t>::min(), 0.125,
                             std::string("it's \"quoted\"\n"), bytes, Blob{}, true,
                             std::optional<std::int64_t>(), std::string_view("x\0y", 3))
                  .has_value());
  ASSERT_EQ(statement->step(), SqlResult<bool>(true));
  const Row row = statement->row();
  EXPECT_EQ(row.get<std::int64_t>(0), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(row.get<double>(1), 0.125);
  EXPECT_EQ(row.get<std::string>(2), "it's \"quoted\"\n");
  EXPECT_EQ(row.get<Blob>(3), bytes);
  EXPECT_EQ(row.get<std::optional<Blob>>(4), Blob{}) << "an empty blob is not NULL";
  EXPECT_EQ(row.get<bool>(5), true);
  EXPECT_EQ(row.get<std::optional<std::int64_t>>(6), std::nullopt);
  EXPECT_EQ(row.get<std::string>(7), std::string("x\0y", 3));

  auto named = db->fetch_all("SELECT 7 AS seven, 'a' AS letter", [](const Row& r) {
    return r.get<std::string>("letter") + std::to_string(r.get<std::int64_t>("seven"));
  });
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(*named, std::vector<std::string>{"a7"});
  EXPECT_THROW((void)db->fetch_all("SELECT 1 AS one",
                                   [](const Row& r) { return r.get<std::int64_t>("two"); }),
               std::out_of_range);
}

TEST_F(SqlConnectionIntegration, TheKeyComesFirstAndTheCipherKeepsItsDefaults) {
  const auto file = folder / "encrypted.db";
  {
    auto db = connect(file, kKeyText);
    exec(*db, "CREATE TABLE t (x INTEGER) STRICT");
    auto text = [&](std::string_view pragma) {
      auto value = db->fetch_optional<std::string>(pragma);
      EXPECT_TRUE(value.has_value()) << pragma;
      return value && *value ? **value : std::string();
    };
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(query_int(*db, "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(text("PRAGMA cipher_page_size"), "4096");
    EXPECT_EQ(text("PRAGMA kdf_iter"), "256000");
    EXPECT_EQ(text("PRAGMA cipher_hmac_algorithm"), "HMAC_SHA512");
    EXPECT_EQ(text("PRAGMA cipher_kdf_algorithm"), "PBKDF2_HMAC_SHA512");
    EXPECT_EQ(text("PRAGMA cipher_plaintext_header_size"), "0");
  }
  EXPECT_EQ(sqlite_file_kind(file), SqliteFileKind::Other);

  // Another key fails on the first pragma that reads the file: "not a database".
  const Secret other = testing::key(kOtherKeyText);
  auto options = sqlcipher_pragmas(file, &other);
  options->journal_mode = "WAL";
  const auto refused = Connection::open(*options);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code, SQLITE_NOTADB);
}

TEST_F(SqlConnectionIntegration, EngineErrorsCarryExtendedCodes) {
  auto db = connect(folder / "plain.db", std::nullopt);
  exec(*db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE, n INTEGER) STRICT");
  ASSERT_TRUE(db->execute("INSERT INTO t VALUES (?, ?, ?)", 1, "a", 1).has_value());
  struct Case {
    const char* sql;
    int code;
  };
  for (const auto& c : {Case{"INSERT INTO t VALUES (1, 'b', 1)", SQLITE_CONSTRAINT_PRIMARYKEY},
                        Case{"INSERT INTO t VALUES (2, 'a', 1)", SQLITE_CONSTRAINT_UNIQUE},
                        Case{"INSERT INTO t VALUES (3, 'c', 'x')", SQLITE_CONSTRAINT_DATATYPE},
                        Case{"SELECT nope FROM t", SQLITE_ERROR}}) {
    const auto failed = db->execute(c.sql);
    ASSERT_FALSE(failed.has_value()) << c.sql;
    EXPECT_EQ(failed.error().code, c.code) << c.sql << ": " << failed.error().text();
  }
}

TEST_F(SqlConnectionIntegration, TheStatementCacheReusesAndKeepsAtMostItsCapacity) {
  auto db = connect(folder / "plain.db", std::nullopt);
  const auto live_statements = [&] {
    int count = 0;
    for (auto* s = sqlite3_next_stmt(db->raw_handle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(db->raw_handle(), s)) {
      ++count;
    }
    return count;
  };
  query_int(*db, "SELECT 1");
  const int after_one = live_statements();
  query_int(*db, "SELECT 1");
  EXPECT_EQ(live_statements(), after_one);
  for (int n = 0; n < 150; ++n) query_int(*db, "SELECT " + std::to_string(n + 2));
  EXPECT_EQ(live_statements(), 100);
}

TEST_F(SqlConnectionIntegration, TheStatementLogShowsStatementsAsPreparedNeverTheirValues) {
  testkit::LogCapture capture;
  auto plain = connect(folder / "plain.db", std::nullopt);
  ASSERT_TRUE(plain->execute("SELECT ? AS bound", "bound-value-never-logged").has_value());
  query_int(*plain, "SELECT 1 AS monkey_pragma");  // could be a key statement: never logged

  const auto lines = capture.lines_with("sqlite:");
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("DEBUG sqlite: statement executed elapsed_secs="), std::string::npos);
  EXPECT_NE(lines[0].find(" db.statement=\"SELECT ? AS bound\""), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("bound-value"), std::string::npos);

  // An encrypted database's connections log nothing of their own.
  testkit::LogCapture encrypted_capture;
  auto encrypted = connect(folder / "encrypted.db", kKeyText);
  query_int(*encrypted, "SELECT 2");
  EXPECT_TRUE(encrypted_capture.lines_with("sqlite:").empty());
}

}  // namespace
}  // namespace zolt::store::sql
