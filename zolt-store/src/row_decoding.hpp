#pragma once
// Reading the typed columns of stored rows, and running statements whose rows are decoded one by
// one: the first row that does not decode ends the read, so a list is whole or not at all.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_text.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/instrument_rows.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/sql/statement.hpp>
#include <zolt/store/stored_values.hpp>

namespace zolt::store::rows {

template <class T>
StoreResult<T> stored(sql::SqlResult<T> result) {
  if (!result) return std::unexpected(StoreError(std::move(result.error())));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// Reads the columns of one row by name. The first value that does not decode is kept as the
// row's error and later reads give defaults, so a decoder reads its columns in order and reports
// the first failure from finish().
class RowReader {
 public:
  explicit RowReader(const sql::Row& row) : row_(row) {}

  std::string text(std::string_view column) const { return row_.get<std::string>(column); }
  std::optional<std::string> optional_text(std::string_view column) const {
    return row_.get<std::optional<std::string>>(column);
  }
  std::int64_t integer(std::string_view column) const { return row_.get<std::int64_t>(column); }
  std::optional<std::int64_t> optional_integer(std::string_view column) const {
    return row_.get<std::optional<std::int64_t>>(column);
  }
  // Quantities kept as unsigned 32-bit: the low 32 bits of the stored integer.
  std::uint32_t low_u32(std::string_view column) const {
    return static_cast<std::uint32_t>(integer(column));
  }
  UtcTime time(std::string_view column) const { return time_from_ms(integer(column)); }
  std::optional<UtcTime> optional_time(std::string_view column) const {
    const auto ms = optional_integer(column);
    if (!ms) return std::nullopt;
    return time_from_ms(*ms);
  }

  template <json::TextEnum E>
  E enumeration(std::string_view column) {
    return take(parse_stored_enum<E>(text(column)));
  }
  template <json::TextEnum E>
  std::optional<E> optional_enumeration(std::string_view column) {
    const auto stored = optional_text(column);
    if (!stored) return std::nullopt;
    return take(parse_stored_enum<E>(*stored));
  }
  TradingMode mode(std::string_view column = "mode") {
    return take(trading_mode_decode(text(column)));
  }
  // The exchange and tradingsymbol columns.
  InstrumentKey key() { return take(instrument_key_from_row(row_)); }
  Decimal decimal(std::string_view column) {
    return take(parse_stored_decimal(std::string_view(text(column))));
  }
  std::optional<Decimal> optional_decimal(std::string_view column) {
    return take(parse_stored_decimal(optional_text(column)));
  }

  // The value of a good result; a failure is kept (the first one only) and gives a default.
  template <class T>
  T take(StoreResult<T> result) {
    if (result) return std::move(*result);
    fail(std::move(result.error()));
    return T{};
  }
  void fail(StoreError error) {
    if (!error_) error_ = std::move(error);
  }
  template <class T>
  StoreResult<T> finish(T value) {
    if (error_) return StoreResult<T>(std::unexpect, std::move(*error_));
    return value;
  }

 private:
  const sql::Row& row_;
  std::optional<StoreError> error_;
};

// The binds of a stored optional decimal and time.
inline std::optional<std::string> decimal_text(const std::optional<Decimal>& value) {
  if (!value) return std::nullopt;
  return value->text();
}
inline std::optional<std::int64_t> time_ms(const std::optional<UtcTime>& value) {
  if (!value) return std::nullopt;
  return utc_ms(*value);
}

// The bind of an optional mode: its text, or NULL.
inline std::optional<std::string_view> mode_text(const std::optional<TradingMode>& mode) {
  if (!mode) return std::nullopt;
  return trading_mode_text(*mode);
}

// Texts bound to as many parameters as there are texts, in order.
struct TextBinds {
  std::span<const std::string> texts;
};

template <class Arg>
sql::SqlResult<void> bind_next(sql::Statement& statement, int& index, const Arg& arg) {
  if constexpr (std::is_same_v<Arg, TextBinds>) {
    for (const auto& text : arg.texts) {
      if (auto bound = statement.bind(++index, text); !bound) return bound;
    }
    return {};
  } else {
    return statement.bind(++index, arg);
  }
}

// The statement with its parameters bound.
template <class... Args>
StoreResult<sql::Statement> prepared(sql::Connection& connection, std::string_view sql,
                                     const Args&... args) {
  auto statement = connection.prepare(sql);
  if (!statement) return std::unexpected(StoreError(std::move(statement.error())));
  [[maybe_unused]] int index = 0;
  sql::SqlResult<void> bound;
  // Stops at the first failure.
  (void)((bound = bind_next(*statement, index, args)).has_value() && ... && true);
  if (!bound) return std::unexpected(StoreError(std::move(bound.error())));
  return std::move(*statement);
}

template <class Decode>
using Decoded = typename std::invoke_result_t<Decode&, const sql::Row&>::value_type;

// Every row of the statement, decoded in order.
template <class Decode, class... Args>
StoreResult<std::vector<Decoded<Decode>>> decode_all(sql::Connection& connection,
                                                     std::string_view sql, Decode decode,
                                                     const Args&... args) {
  auto statement = prepared(connection, sql, args...);
  if (!statement) return std::unexpected(std::move(statement.error()));
  std::vector<Decoded<Decode>> decoded;
  for (;;) {
    auto more = statement->step();
    if (!more) return std::unexpected(StoreError(std::move(more.error())));
    if (!*more) return decoded;
    auto value = decode(statement->row());
    if (!value) return std::unexpected(std::move(value.error()));
    decoded.push_back(std::move(*value));
  }
}

// The first row of the statement, decoded, or nothing without a row.
template <class Decode, class... Args>
StoreResult<std::optional<Decoded<Decode>>> decode_first(sql::Connection& connection,
                                                         std::string_view sql, Decode decode,
                                                         const Args&... args) {
  using Value = Decoded<Decode>;
  auto statement = prepared(connection, sql, args...);
  if (!statement) return std::unexpected(std::move(statement.error()));
  auto found = statement->step();
  if (!found) return std::unexpected(StoreError(std::move(found.error())));
  if (!*found) return std::optional<Value>();
  auto value = decode(statement->row());
  if (!value) return std::unexpected(std::move(value.error()));
  return std::optional<Value>(std::move(*value));
}

// Runs a statement that returns no rows.
template <class... Args>
StoreResult<void> execute(sql::Connection& connection, std::string_view sql, const Args&... args) {
  auto changed = connection.execute(sql, args...);
  if (!changed) return std::unexpected(StoreError(std::move(changed.error())));
  return {};
}

// The first column of the first row, or nothing without a row.
template <class T, class... Args>
StoreResult<std::optional<T>> fetch_value(sql::Connection& connection, std::string_view sql,
                                          const Args&... args) {
  return stored(connection.fetch_optional<T>(sql, args...));
}

// ASCII letters upper-cased, every other byte unchanged.
inline std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// A list limit clamped to [1, most].
inline std::int64_t clamp_limit(std::int64_t limit, std::int64_t most) {
  return limit < 1 ? 1 : limit > most ? most : limit;
}

}  // namespace zolt::store::rows
