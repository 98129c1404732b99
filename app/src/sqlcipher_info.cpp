#include <sqlite3.h>

#include <fmt/format.h>
#include <zolt/app/sqlcipher_info.hpp>

namespace zolt::app {

std::string sqlcipher_version() {
  // The cipher version is only reported through a pragma on an open connection.
  sqlite3* db = nullptr;
  std::string cipher = "unknown";
  if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      cipher = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return fmt::format("SQLCipher {} (SQLite {})", cipher, sqlite3_libversion());
}

}  // namespace zolt::app
