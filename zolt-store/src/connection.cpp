#include <openssl/crypto.h>
#include <sqlite3.h>

#include <string>
#include <zolt/store/sql/connection.hpp>

#include "openssl_exit_order.hpp"
#include "statement_trace.hpp"

namespace zolt::store::sql {
namespace {

constexpr std::string_view kPragmaStart = "PRAGMA ";
constexpr std::string_view kPragmaAssign = " = ";
constexpr std::string_view kPragmaEnd = "; ";

// The text of one batch. It can hold the key, so the caller wipes it; its room is reserved up
// front so that growing it never leaves a copy behind in freed memory.
std::string pragma_batch(const ConnectOptions& options) {
  struct Pragma {
    std::string_view name;
    std::string_view value;
  };
  std::vector<Pragma> pragmas;
  if (options.key) pragmas.push_back({"key", options.key->expose()});
  if (options.journal_mode) pragmas.push_back({"journal_mode", *options.journal_mode});
  if (options.foreign_keys) pragmas.push_back({"foreign_keys", *options.foreign_keys});
  if (options.synchronous) pragmas.push_back({"synchronous", *options.synchronous});
  std::size_t size = 0;
  for (const auto& pragma : pragmas) {
    size += kPragmaStart.size() + pragma.name.size() + kPragmaAssign.size() + pragma.value.size() +
            kPragmaEnd.size();
  }
  std::string batch;
  batch.reserve(size);
  for (const auto& pragma : pragmas) {
    batch.append(kPragmaStart).append(pragma.name).append(kPragmaAssign);
    batch.append(pragma.value).append(kPragmaEnd);
  }
  return batch;
}

}  // namespace

Connection::Connection(sqlite3* db, const ConnectOptions& options)
    : db_(db),
      statement_log_(options.statement_log),
      cache_capacity_(options.statement_cache_capacity) {}

Connection::~Connection() {
  for (sqlite3_stmt* statement : cache_) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

SqlResult<std::unique_ptr<Connection>> Connection::open(const ConnectOptions& options) {
  // Encrypted pages are read and written with OpenSSL, often on the blocking pool's threads.
  detail::end_blocking_threads_before_openssl();
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  if (options.create_if_missing) flags |= SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(options.file.c_str(), &db, flags, nullptr);
  // Owns the handle from here on, which the engine gives even when opening fails.
  std::unique_ptr<Connection> connection(new Connection(db, options));
  if (rc != SQLITE_OK) return std::unexpected(connection->error_for(rc));
  if (auto ready = connection->set_up(options); !ready) return std::unexpected(ready.error());
  return connection;
}

SqlResult<void> Connection::set_up(const ConnectOptions& options) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(options.busy_timeout.count()));
  std::string batch = pragma_batch(options);
  auto applied = execute_batch(batch);
  OPENSSL_cleanse(batch.data(), batch.size());
  if (!applied) return applied;
  if (statement_log_.enabled()) {
    sqlite3_trace_v2(db_, SQLITE_TRACE_PROFILE, &detail::statement_log_trace, &statement_log_);
  }
  if (options.after_connect) options.after_connect(*this);
  return {};
}

SqlResult<void> Connection::execute_batch(std::string_view sql) {
  // Statement by statement over the caller's text: no copy of it is made, so a batch that
  // holds the key leaves no copy behind.
  const char* rest = sql.data();
  const char* const end = sql.data() + sql.size();
  while (rest < end) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, rest, static_cast<int>(end - rest), &statement, &tail);
    if (rc != SQLITE_OK) return std::unexpected(error_for(rc));
    if (statement == nullptr) break;  // only blanks or comments were left
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    const SqlError failure = rc == SQLITE_DONE ? SqlError{} : error_for(rc);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return std::unexpected(failure);
    rest = tail;
  }
  return {};
}

SqlResult<Statement> Connection::prepare(std::string_view sql) {
  if (auto cached = cache_index_.find(sql); cached != cache_index_.end()) {
    sqlite3_stmt* statement = *cached->second;
    cache_.erase(cached->second);
    cache_index_.erase(cached);
    return Statement(*this, statement);
  }
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(error_for(rc));
  return Statement(*this, statement);
}

void Connection::give_back(sqlite3_stmt* statement) {
  const std::string_view sql = detail::statement_text(statement);
  // A second copy of a text already cached (both were in use at once) is not kept.
  if (cache_capacity_ == 0 || cache_index_.contains(sql)) {
    sqlite3_finalize(statement);
    return;
  }
  cache_.push_front(statement);
  cache_index_.emplace(sql, cache_.begin());
  if (cache_.size() > cache_capacity_) {
    sqlite3_stmt* oldest = cache_.back();
    cache_index_.erase(detail::statement_text(oldest));
    cache_.pop_back();
    sqlite3_finalize(oldest);
  }
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t Connection::changes() const { return sqlite3_changes64(db_); }

SqlError Connection::error_for(int rc) const { return SqlError::engine(rc, sqlite3_errmsg(db_)); }

}  // namespace zolt::store::sql
