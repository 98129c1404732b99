// The linked SQLCipher build: encryption with a raw key, and the SQLite features the schema needs.
#include <sqlite3.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <zolt/testkit/temp_dir.hpp>

namespace {

const std::string kRawKey = "x'" + std::string(64, 'a') + "'";
const std::string kOtherKey = "x'" + std::string(64, 'b') + "'";

class Connection {
 public:
  explicit Connection(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs SQL and returns the result code; `out` gets the first column of the last row.
  int exec(const std::string& sql, std::string* out = nullptr) {
    auto collect = [](void* target, int, char** values, char**) {
      if (target != nullptr && values[0] != nullptr) *static_cast<std::string*>(target) = values[0];
      return 0;
    };
    return sqlite3_exec(db_, sql.c_str(), collect, out, nullptr);
  }
  int key(const std::string& raw) { return exec("PRAGMA key = \"" + raw + "\""); }
  int extended_error() const { return sqlite3_extended_errcode(db_); }

 private:
  sqlite3* db_ = nullptr;
};

class SqlCipherIntegration : public testing::Test {
 protected:
  zolt::testkit::TempDir dir_;
  std::filesystem::path file_ = dir_ / "zolt.db";
};

TEST_F(SqlCipherIntegration, RawKeyEncryptsTheFile) {
  {
    Connection db(file_);
    ASSERT_EQ(db.key(kRawKey), SQLITE_OK);
    ASSERT_EQ(db.exec("CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('secret-marker')"), SQLITE_OK);
  }
  std::ifstream in(file_, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(bytes.find("secret-marker"), std::string::npos);

  Connection plain(file_);
  EXPECT_EQ(plain.exec("SELECT count(*) FROM t"), SQLITE_NOTADB);

  Connection wrong(file_);
  ASSERT_EQ(wrong.key(kOtherKey), SQLITE_OK);  // keying is lazy; the first read fails
  EXPECT_EQ(wrong.exec("SELECT count(*) FROM sqlite_master"), SQLITE_NOTADB);
  EXPECT_EQ(wrong.extended_error(), 26);

  Connection right(file_);
  ASSERT_EQ(right.key(kRawKey), SQLITE_OK);
  std::string value;
  ASSERT_EQ(right.exec("SELECT x FROM t", &value), SQLITE_OK);
  EXPECT_EQ(value, "secret-marker");
}

TEST_F(SqlCipherIntegration, StrictUpsertReturningWalAndVacuumInto) {
  Connection db(file_);
  ASSERT_EQ(db.key(kRawKey), SQLITE_OK);
  std::string mode;
  ASSERT_EQ(db.exec("PRAGMA journal_mode = WAL", &mode), SQLITE_OK);
  EXPECT_EQ(mode, "wal");

  ASSERT_EQ(db.exec("CREATE TABLE s(k TEXT PRIMARY KEY, n INTEGER NOT NULL) STRICT"), SQLITE_OK);
  EXPECT_EQ(db.exec("INSERT INTO s VALUES ('a', 'not a number')"), SQLITE_CONSTRAINT);

  std::string returned;
  ASSERT_EQ(db.exec("INSERT INTO s VALUES ('a', 1) "
                    "ON CONFLICT(k) DO UPDATE SET n = n + 1 RETURNING n",
                    &returned),
            SQLITE_OK);
  EXPECT_EQ(returned, "1");
  ASSERT_EQ(db.exec("INSERT INTO s VALUES ('a', 1) "
                    "ON CONFLICT(k) DO UPDATE SET n = n + 1 RETURNING n",
                    &returned),
            SQLITE_OK);
  EXPECT_EQ(returned, "2");

  std::string fts;
  ASSERT_EQ(db.exec("CREATE VIRTUAL TABLE f USING fts5(body); "
                    "INSERT INTO f VALUES ('nifty weekly options'); "
                    "SELECT count(*) FROM f WHERE f MATCH 'weekly'",
                    &fts),
            SQLITE_OK);
  EXPECT_EQ(fts, "1");

  auto copy = dir_ / "copy.db";
  ASSERT_EQ(db.exec("VACUUM INTO '" + copy.string() + "'"), SQLITE_OK);
  Connection reopened(copy);
  ASSERT_EQ(reopened.key(kRawKey), SQLITE_OK);
  std::string n;
  ASSERT_EQ(reopened.exec("SELECT n FROM s WHERE k = 'a'", &n), SQLITE_OK);
  EXPECT_EQ(n, "2");
}

}  // namespace
