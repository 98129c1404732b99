#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <zolt/store/error.hpp>

namespace zolt::store {
namespace {

using sql::MigrateError;
using sql::MigrateErrorKind;
using sql::SqlError;

TEST(StoreErrorText, EachVariantShowsItsSentence) {
  struct Case {
    StoreError error;
    std::string want;
  };
  const Case cases[] = {
      {StoreError(SqlError::engine(5, "database is locked")),
       "database error: database is locked (code 5)"},
      {StoreError(SqlError::pool_timed_out()),
       "database error: timed out waiting for a free database connection"},
      {StoreError(SqlError::pool_closed()),
       "database error: the database connection pool is closed"},
      {StoreError(MigrateError(MigrateErrorKind::Modified, 3)),
       "migration error: migration 3 was previously applied but has been modified"},
      {StoreError(MigrateError(MigrateErrorKind::Missing, 17)),
       "migration error: migration 17 was previously applied but is missing in the resolved "
       "migrations"},
      {StoreError(MigrateError(MigrateErrorKind::Execute, 2,
                               SqlError::engine(1, "near \"CREAT\": syntax error"))),
       "migration error: while executing migration 2: near \"CREAT\": syntax error (code 1)"},
      {StoreError(MigrateError(MigrateErrorKind::Partial, 4)),
       "migration error: migration 4 is partially applied; fix it and remove its row from the "
       "migration_history table"},
      {StoreError(std::make_error_code(std::errc::permission_denied)),
       "i/o error: Permission denied"},
      {StoreError(json::JsonError{"expected value", json::Position{1, 1}}),
       "invalid JSON: expected value at line 1 column 1"},
      {StoreError::corrupt("bad decimal \"x\": Invalid decimal"),
       "stored data is invalid: bad decimal \"x\": Invalid decimal"},
      {StoreError::no_key(), "the database is encrypted and this computer doesn't have its key"},
      {StoreError::wrong_key(), "the database key doesn't open this database"},
      {StoreError::not_encrypted(), "the database isn't encrypted yet"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.text(), c.want);
}

TEST(StoreErrorClassification, BusyMeansBusyOrLockedInTheLowEightBits) {
  struct Case {
    StoreError error;
    bool busy;
  };
  const auto engine = [](int code) { return SqlError::engine(code, "engine"); };
  const Case cases[] = {
      {StoreError(engine(5)), true},      // busy
      {StoreError(engine(6)), true},      // locked
      {StoreError(engine(261)), true},    // busy while recovering
      {StoreError(engine(517)), true},    // busy snapshot
      {StoreError(engine(262)), true},    // locked shared cache
      {StoreError(engine(1)), false},     // generic error
      {StoreError(engine(26)), false},    // not a database
      {StoreError(engine(2067)), false},  // unique constraint
      {StoreError(SqlError::pool_timed_out()), false},
      {StoreError(SqlError::pool_closed()), false},
      {StoreError(MigrateError(MigrateErrorKind::Execute, 16, engine(517))), true},
      {StoreError(MigrateError(engine(5))), true},  // reading the bookkeeping table
      {StoreError(MigrateError(MigrateErrorKind::Execute, 16, engine(1))), false},
      {StoreError(MigrateError(MigrateErrorKind::Modified, 16)), false},
      {StoreError::corrupt("busy"), false},
      {StoreError(std::make_error_code(std::errc::device_or_resource_busy)), false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_database_busy_error(c.error), c.busy) << c.error.text();
}

TEST(StoreErrorClassification, NotADatabaseIsCode26InTheLowEightBits) {
  EXPECT_TRUE(is_not_a_database_error(SqlError::engine(26, "file is not a database")));
  EXPECT_TRUE(is_not_a_database_error(SqlError::engine(26 + 256, "extended")));
  EXPECT_FALSE(is_not_a_database_error(SqlError::engine(11, "database disk image is malformed")));
  EXPECT_FALSE(is_not_a_database_error(SqlError::pool_closed()));
}

}  // namespace
}  // namespace zolt::store
