#pragma once
// Fixtures for the record tests: rows of literal values for the row decoders, and a real
// encrypted store with a connection of the test's own for arranging and inspecting rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/store.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "store_test_support.hpp"

namespace zolt::store::testing {

// One row of named SQL literals, such as {"side", "'BUY'"}, selected as a real row.
class LiteralRow {
 public:
  LiteralRow(std::initializer_list<std::pair<std::string, std::string>> columns)
      : columns_(columns) {}

  // The same row with one column's literal replaced (or added).
  LiteralRow with(std::string_view name, std::string literal) const {
    LiteralRow changed = *this;
    auto found = std::ranges::find(changed.columns_, name, &Column::first);
    if (found == changed.columns_.end()) {
      changed.columns_.emplace_back(std::string(name), std::move(literal));
    } else {
      found->second = std::move(literal);
    }
    return changed;
  }

  std::string select() const {
    std::string sql = "SELECT ";
    for (const auto& [name, literal] : columns_) {
      if (&name != &columns_.front().first) sql += ", ";
      sql += literal + " AS " + name;
    }
    return sql;
  }

 private:
  using Column = std::pair<std::string, std::string>;
  std::vector<Column> columns_;
};

// Decodes literal rows on an in-memory database.
class RowDecoding : public ::testing::Test {
 protected:
  template <class Decode>
  auto decode(const LiteralRow& row, Decode decode_row) {
    auto statement = db->prepare(row.select());
    EXPECT_TRUE(statement.has_value()) << row.select();
    auto found = statement->step();
    EXPECT_TRUE(found.has_value() && *found) << row.select();
    return decode_row(statement->row());
  }

  static std::unique_ptr<sql::Connection> in_memory() {
    sql::ConnectOptions options;
    options.file = ":memory:";
    options.create_if_missing = true;
    options.statement_log = sql::StatementLog::off();
    auto connection = sql::Connection::open(options);
    EXPECT_TRUE(connection.has_value());
    return std::move(*connection);
  }

  std::unique_ptr<sql::Connection> db = in_memory();
};

// 2025-01-30T10:00:00Z, 15:30 in India.
inline constexpr UtcTime kTestNow =
    std::chrono::sys_days{std::chrono::year{2025} / 1 / 30} + std::chrono::hours{10};

// A store on an encrypted file, on the fake clock of the test's runtime (starting at kTestNow).
class StoreIntegrationBase : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = call(open_store(folder / "zolt.db", key(), runtime.clock()));
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    store.emplace(std::move(*opened));
    db = connect(folder / "zolt.db", kKeyText);
  }
  void TearDown() override {
    if (store) testing::run(runtime.io, store_close(*store));
  }

  // Runs a store operation to its end.
  template <class T>
  T call(Task<T> task) {
    return testing::run(runtime.io, std::move(task));
  }
  void exec(std::string_view sql) { testing::exec(*db, sql); }
  std::int64_t count(std::string_view sql) { return query_int(*db, sql); }

  testkit::TempDir folder;
  Runtime runtime{kTestNow};
  std::optional<Store> store;
  std::unique_ptr<sql::Connection> db;
};

}  // namespace zolt::store::testing
