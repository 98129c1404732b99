#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/sql/statement.hpp>

namespace zolt::store::sql {

int Row::column_count() const { return sqlite3_column_count(statement_); }

int Row::index_of(std::string_view name) const {
  for (int index = 0, count = column_count(); index < count; ++index) {
    const char* column = sqlite3_column_name(statement_, index);
    if (column != nullptr && name == column) return index;
  }
  throw std::out_of_range("the statement has no column named " + std::string(name));
}

void Row::check_index(int index) const {
  if (index < 0 || index >= column_count()) {
    throw std::out_of_range("the statement has no column " + std::to_string(index));
  }
}

bool Row::is_null(int index) const {
  check_index(index);
  return sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

std::int64_t Row::read_int64(int index) const {
  check_index(index);
  return sqlite3_column_int64(statement_, index);
}

double Row::read_double(int index) const {
  check_index(index);
  return sqlite3_column_double(statement_, index);
}

std::string Row::read_text(int index) const {
  check_index(index);
  const auto* text = sqlite3_column_text(statement_, index);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
}

Blob Row::read_blob(int index) const {
  check_index(index);
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
  if (bytes == nullptr) return {};
  return Blob(bytes, bytes + sqlite3_column_bytes(statement_, index));
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement::~Statement() {
  if (statement_ == nullptr) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  connection_->give_back(statement_);
}

SqlResult<void> Statement::checked(int rc) {
  if (rc == SQLITE_OK) return {};
  return std::unexpected(connection_->error_for(rc));
}

SqlResult<void> Statement::bind(int index, std::nullopt_t) {
  return checked(sqlite3_bind_null(statement_, index));
}

SqlResult<void> Statement::bind(int index, std::int64_t value) {
  return checked(sqlite3_bind_int64(statement_, index, value));
}

SqlResult<void> Statement::bind(int index, double value) {
  return checked(sqlite3_bind_double(statement_, index, value));
}

SqlResult<void> Statement::bind(int index, std::string_view value) {
  return checked(sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8));
}

SqlResult<void> Statement::bind(int index, std::span<const std::uint8_t> value) {
  // A zero-length blob is still a blob, not NULL: the engine needs a non-null pointer for that.
  static constexpr std::uint8_t kEmpty = 0;
  return checked(sqlite3_bind_blob64(statement_, index, value.empty() ? &kEmpty : value.data(),
                                     value.size(), SQLITE_TRANSIENT));
}

SqlResult<bool> Statement::step() {
  switch (const int rc = sqlite3_step(statement_)) {
    case SQLITE_ROW:
      return true;
    case SQLITE_DONE:
      return false;
    default:
      return std::unexpected(connection_->error_for(rc));
  }
}

}  // namespace zolt::store::sql
