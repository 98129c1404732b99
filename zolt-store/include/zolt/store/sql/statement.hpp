#pragma once
// Prepared statements: typed binds, stepping, and typed reads of the current row.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <zolt/core/type_traits.hpp>
#include <zolt/store/sql/error.hpp>

struct sqlite3_stmt;

namespace zolt::store::sql {

class Connection;

using Blob = std::vector<std::uint8_t>;

// The row a statement is positioned on. Columns are read by index or by name; a value is read
// with the engine's conversions (NULL reads as 0, 0.0 or empty), so NULL-able columns are read
// as std::optional. Reading a column that the statement does not have is a programming fault
// and throws std::out_of_range.
class Row {
 public:
  explicit Row(sqlite3_stmt* statement) : statement_(statement) {}

  int column_count() const;
  int index_of(std::string_view name) const;
  bool is_null(int index) const;

  // T: std::int64_t, double, bool, std::string, Blob, or std::optional of one of them.
  template <class T>
  T get(int index) const;
  template <class T>
  T get(std::string_view name) const {
    return get<T>(index_of(name));
  }

 private:
  std::int64_t read_int64(int index) const;
  double read_double(int index) const;
  std::string read_text(int index) const;
  Blob read_blob(int index) const;
  void check_index(int index) const;

  sqlite3_stmt* statement_;
};

template <class T>
T Row::get(int index) const {
  if constexpr (kIsOptional<T>) {
    if (is_null(index)) return std::nullopt;
    return get<typename T::value_type>(index);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return read_int64(index);
  } else if constexpr (std::is_same_v<T, bool>) {
    return read_int64(index) != 0;
  } else if constexpr (std::is_same_v<T, double>) {
    return read_double(index);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return read_text(index);
  } else {
    static_assert(std::is_same_v<T, Blob>, "unsupported column type");
    return read_blob(index);
  }
}

// A statement taken from its connection's cache and handed back, reset and unbound, when it is
// destroyed. Used only on the connection's own worker thread, like the connection itself.
class Statement {
 public:
  Statement(Connection& connection, sqlite3_stmt* statement)
      : connection_(&connection), statement_(statement) {}
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  ~Statement();

  // Parameters count from 1. Texts and blobs are copied by the engine.
  SqlResult<void> bind(int index, std::nullopt_t);
  SqlResult<void> bind(int index, std::int64_t value);
  SqlResult<void> bind(int index, int value) { return bind(index, std::int64_t{value}); }
  SqlResult<void> bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
  SqlResult<void> bind(int index, double value);
  SqlResult<void> bind(int index, std::string_view value);
  SqlResult<void> bind(int index, const std::string& value) {
    return bind(index, std::string_view(value));
  }
  SqlResult<void> bind(int index, const char* value) {
    return bind(index, std::string_view(value));
  }
  SqlResult<void> bind(int index, std::span<const std::uint8_t> value);
  SqlResult<void> bind(int index, const Blob& value) {
    return bind(index, std::span<const std::uint8_t>(value));
  }
  template <class T>
  SqlResult<void> bind(int index, const std::optional<T>& value) {
    if (!value) return bind(index, std::nullopt);
    return bind(index, *value);
  }

  // Binds the arguments to parameters 1, 2, ... in order.
  template <class... Args>
  SqlResult<void> bind_all(const Args&... args) {
    int index = 0;
    SqlResult<void> result;
    // Stops at the first failure.
    (void)((result = bind(++index, args)).has_value() && ... && true);
    return result;
  }

  // Moves to the next row: true while there is one, false once the statement is done.
  SqlResult<bool> step();
  Row row() const { return Row(statement_); }

 private:
  SqlResult<void> checked(int rc);

  Connection* connection_;
  sqlite3_stmt* statement_;
};

}  // namespace zolt::store::sql
