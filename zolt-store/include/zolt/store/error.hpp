#pragma once
// The store's error type and the tests that classify engine failures.
#include <expected>
#include <string>
#include <system_error>
#include <variant>
#include <zolt/core/json_error.hpp>
#include <zolt/store/sql/error.hpp>
#include <zolt/store/sql/migrate.hpp>

namespace zolt::store {

enum class StoreErrorKind { Db, Migrate, Io, Json, Corrupt, NoKey, WrongKey, NotEncrypted };

class StoreError {
 public:
  explicit StoreError(sql::SqlError error) : kind_(StoreErrorKind::Db), detail_(std::move(error)) {}
  explicit StoreError(sql::MigrateError error)
      : kind_(StoreErrorKind::Migrate), detail_(std::move(error)) {}
  explicit StoreError(std::error_code error) : kind_(StoreErrorKind::Io), detail_(error) {}
  explicit StoreError(json::JsonError error)
      : kind_(StoreErrorKind::Json), detail_(std::move(error)) {}
  static StoreError corrupt(std::string detail) {
    return StoreError(StoreErrorKind::Corrupt, std::move(detail));
  }
  static StoreError no_key() { return StoreError(StoreErrorKind::NoKey, {}); }
  static StoreError wrong_key() { return StoreError(StoreErrorKind::WrongKey, {}); }
  static StoreError not_encrypted() { return StoreError(StoreErrorKind::NotEncrypted, {}); }

  StoreErrorKind kind() const { return kind_; }
  // The engine's failure behind a Db error, or behind a Migrate error that failed executing.
  const sql::SqlError* engine_error() const;

  // "database error: ...", "migration error: ...", "i/o error: ...", "invalid JSON: ...",
  // "stored data is invalid: ...", or the fixed sentence of NoKey, WrongKey and NotEncrypted.
  std::string text() const;

 private:
  using Detail = std::variant<std::monostate, sql::SqlError, sql::MigrateError, std::error_code,
                              json::JsonError, std::string>;
  StoreError(StoreErrorKind kind, Detail detail) : kind_(kind), detail_(std::move(detail)) {}

  StoreErrorKind kind_;
  Detail detail_;
};

template <class T>
using StoreResult = std::expected<T, StoreError>;

// A Db error, or a Migrate error caused by the engine, whose result code is busy (5) or locked
// (6) in its low 8 bits, so the extended busy and locked codes count too.
bool is_database_busy_error(const StoreError& error);

// An engine error whose result code is 26 in its low 8 bits: the file is not a database, which
// for an encrypted file means the key does not open it.
bool is_not_a_database_error(const sql::SqlError& error);

}  // namespace zolt::store
