#pragma once
// One engine connection with its prepared-statement cache. A connection belongs to one worker
// thread at a time (the pool's ConnectionWorker); nothing here is thread-safe.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <zolt/store/sql/error.hpp>
#include <zolt/store/sql/options.hpp>
#include <zolt/store/sql/statement.hpp>

struct sqlite3;

namespace zolt::store::sql {

class Connection {
 public:
  // Opens the file read-write (creating it when the options allow), turns on extended result
  // codes, sets the busy timeout, runs the pragma batch, installs the statement log and runs the
  // after-connect hook. Any failure closes what was opened and is returned.
  static SqlResult<std::unique_ptr<Connection>> open(const ConnectOptions& options);
  // Closes the connection only: no statement runs on the way out.
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs a script of one or more statements without parameters.
  SqlResult<void> execute_batch(std::string_view sql);
  // A statement from the cache, prepared when it is not there.
  SqlResult<Statement> prepare(std::string_view sql);

  // Runs one statement to its end; gives the number of rows it changed.
  template <class... Args>
  SqlResult<std::int64_t> execute(std::string_view sql, const Args&... args) {
    auto statement = prepare_bound(sql, args...);
    if (!statement) return std::unexpected(statement.error());
    for (;;) {
      auto more = statement->step();
      if (!more) return std::unexpected(more.error());
      if (!*more) return changes();
    }
  }

  // The first column of the first row, or nothing when there is no row.
  template <class T, class... Args>
  SqlResult<std::optional<T>> fetch_optional(std::string_view sql, const Args&... args) {
    auto statement = prepare_bound(sql, args...);
    if (!statement) return std::unexpected(statement.error());
    auto found = statement->step();
    if (!found) return std::unexpected(found.error());
    if (!*found) return std::optional<T>();
    return std::optional<T>(statement->row().template get<T>(0));
  }

  // Every row, each turned into a value by map(const Row&).
  template <class Map, class... Args>
  auto fetch_all(std::string_view sql, Map map, const Args&... args)
      -> SqlResult<std::vector<decltype(map(std::declval<const Row&>()))>> {
    std::vector<decltype(map(std::declval<const Row&>()))> rows;
    auto statement = prepare_bound(sql, args...);
    if (!statement) return std::unexpected(statement.error());
    for (;;) {
      auto more = statement->step();
      if (!more) return std::unexpected(more.error());
      if (!*more) return rows;
      rows.push_back(map(statement->row()));
    }
  }

  // True while a transaction is open on this connection.
  bool in_transaction() const;
  sqlite3* raw_handle() const { return db_; }
  // The engine error that result code `rc` of the latest call stands for.
  SqlError error_for(int rc) const;

 private:
  friend class Statement;

  Connection(sqlite3* db, const ConnectOptions& options);
  SqlResult<void> set_up(const ConnectOptions& options);

  template <class... Args>
  SqlResult<Statement> prepare_bound(std::string_view sql, const Args&... args) {
    auto statement = prepare(sql);
    if (!statement) return statement;
    if (auto bound = statement->bind_all(args...); !bound) return std::unexpected(bound.error());
    return statement;
  }
  std::int64_t changes() const;
  void give_back(sqlite3_stmt* statement);

  sqlite3* db_;
  StatementLog statement_log_;  // the profile callback's context: lives as long as the handle
  // Cached statements, most recently used first, found by their SQL text (which the engine keeps
  // with each statement).
  std::size_t cache_capacity_;
  std::list<sqlite3_stmt*> cache_;
  std::unordered_map<std::string_view, std::list<sqlite3_stmt*>::iterator> cache_index_;
};

}  // namespace zolt::store::sql
