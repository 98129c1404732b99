#include <fmt/format.h>

#include <zolt/store/error.hpp>

namespace zolt::store {
namespace {

constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kNotADatabase = 26;

}  // namespace

const sql::SqlError* StoreError::engine_error() const {
  const sql::SqlError* error = nullptr;
  if (const auto* db = std::get_if<sql::SqlError>(&detail_)) error = db;
  if (const auto* migrate = std::get_if<sql::MigrateError>(&detail_); migrate && migrate->cause) {
    error = &*migrate->cause;
  }
  return error != nullptr && error->kind == sql::SqlErrorKind::Engine ? error : nullptr;
}

std::string StoreError::text() const {
  switch (kind_) {
    case StoreErrorKind::Db:
      return "database error: " + std::get<sql::SqlError>(detail_).text();
    case StoreErrorKind::Migrate:
      return "migration error: " + std::get<sql::MigrateError>(detail_).text();
    case StoreErrorKind::Io:
      return "i/o error: " + std::get<std::error_code>(detail_).message();
    case StoreErrorKind::Json:
      return "invalid JSON: " + std::get<json::JsonError>(detail_).text();
    case StoreErrorKind::Corrupt:
      return "stored data is invalid: " + std::get<std::string>(detail_);
    case StoreErrorKind::NoKey:
      return "the database is encrypted and this computer doesn't have its key";
    case StoreErrorKind::WrongKey:
      return "the database key doesn't open this database";
    case StoreErrorKind::NotEncrypted:
      return "the database isn't encrypted yet";
  }
  return {};
}

bool is_database_busy_error(const StoreError& error) {
  const sql::SqlError* engine = error.engine_error();
  return engine != nullptr &&
         (engine->has_primary_code(kBusy) || engine->has_primary_code(kLocked));
}

bool is_not_a_database_error(const sql::SqlError& error) {
  return error.has_primary_code(kNotADatabase);
}

}  // namespace zolt::store
