#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <zolt/store/slow_statement.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store {
namespace {

TEST(SlowStatementLogIntegration, LogsStatementsOfOneSecondOrMoreButNeverAKeyPragma) {
  testkit::TempDir folder;
  auto db = testing::connect(folder / "zolt.db", testing::kKeyText);
  testing::exec(*db, "CREATE TABLE t (key TEXT, value TEXT)");
  struct Case {
    const char* sql;
    unsigned mask;
    std::optional<sqlite3_int64> elapsed_ns;
    const char* logged;  // the end of the line, or empty for none
  };
  const Case cases[] = {
      {"SELECT value FROM t", SQLITE_TRACE_PROFILE, 1'000'000'000,
       "elapsed_secs=1 db.statement=\"SELECT value FROM t\""},
      {"SELECT value FROM t", SQLITE_TRACE_PROFILE, 999'999'999, ""},
      {"SELECT key, value FROM t", SQLITE_TRACE_PROFILE, 2'500'000'000,
       "elapsed_secs=2.5 db.statement=\"SELECT key, value FROM t\""},
      {"pragma KEY = 'abc'", SQLITE_TRACE_PROFILE, 90'000'000'000, ""},
      {"PRAGMA cipher_default_key = 'abc'", SQLITE_TRACE_PROFILE, 5'000'000'000, ""},
      {"SELECT value FROM t", SQLITE_TRACE_STMT, 5'000'000'000, ""},
      {"SELECT value FROM t", SQLITE_TRACE_PROFILE, std::nullopt, ""},
      {"SELECT value FROM t", SQLITE_TRACE_PROFILE, -5'000'000'000, ""},
  };
  for (const auto& c : cases) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db->raw_handle(), c.sql, -1, &statement, nullptr), SQLITE_OK)
        << c.sql;
    auto elapsed = c.elapsed_ns;
    testkit::LogCapture capture;
    EXPECT_EQ(slow_statement_trace(c.mask, nullptr, statement, elapsed ? &*elapsed : nullptr), 0);
    sqlite3_finalize(statement);
    const auto lines = capture.lines_with("sqlite:");
    if (std::string(c.logged).empty()) {
      EXPECT_TRUE(lines.empty()) << c.sql << ": " << lines.front();
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.sql;
    EXPECT_TRUE(lines[0].ends_with(
        std::string(" WARN sqlite: slow statement: execution time exceeded alert threshold ") +
        c.logged))
        << lines[0];
  }
}

}  // namespace
}  // namespace zolt::store
