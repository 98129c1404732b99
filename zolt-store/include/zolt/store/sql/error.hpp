#pragma once
// Failures of the SQL access layer.
#include <expected>
#include <string>

namespace zolt::store::sql {

enum class SqlErrorKind {
  Engine,        // the database engine refused or failed a call
  PoolTimedOut,  // no connection came free within the pool's acquire time-out
  PoolClosed,    // the pool was closed before or while the request waited
};

struct SqlError {
  SqlErrorKind kind = SqlErrorKind::Engine;
  int code = 0;         // engine errors: the extended result code; 0 otherwise
  std::string message;  // engine errors: the engine's own message

  static SqlError engine(int code, std::string message);
  static SqlError pool_timed_out() { return {SqlErrorKind::PoolTimedOut, 0, {}}; }
  static SqlError pool_closed() { return {SqlErrorKind::PoolClosed, 0, {}}; }
  bool operator==(const SqlError&) const = default;

  // Engine errors: the message and the code, "database is locked (code 5)"; the pool's own
  // errors: their fixed sentences.
  std::string text() const;
  // The primary result code (the low 8 bits of the extended one) of an engine error; the
  // pool's own errors have none.
  bool has_primary_code(int primary) const {
    return kind == SqlErrorKind::Engine && (code & 0xff) == primary;
  }
};

template <class T>
using SqlResult = std::expected<T, SqlError>;

}  // namespace zolt::store::sql
