#pragma once
// The JSON reader's errors: one sentence, and where the text was when it is known.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zolt::json {

// A place in a JSON text: lines count from 1; the column is the number of bytes of that line read
// so far, so a fault at the first byte of a line is column 1 and an empty text ends at column 0.
struct Position {
  std::size_t line = 0;
  std::size_t column = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

// The position of the byte at `offset` in `text` (offset == text.size() is the end).
Position position_at(std::string_view text, std::size_t offset);

struct JsonError {
  std::string message;               // "missing field `side`"
  std::optional<Position> position;  // known only for a document read from text
  // The sentence the system shows: the message, then " at line L column C" when the position is
  // known ("missing field `side` at line 1 column 2").
  std::string text() const;
};

template <class T>
using JsonResult = std::expected<T, JsonError>;

// Accepted names in declared order, each in backquotes: "`a`", "`a` or `b`",
// "one of `a`, `b`, `c`".
std::string expected_list(std::span<const std::string_view> names);

// "unknown variant `{text}`, expected {list}", the form every enum text reader uses, also the
// store's readers of enum columns.
std::string unknown_variant_message(std::string_view text, std::span<const std::string_view> names);
std::string unknown_field_message(std::string_view name, std::span<const std::string_view> names);
std::string missing_field_message(std::string_view name);
std::string duplicate_field_message(std::string_view name);
// "invalid type: {found}, expected {expected}", "invalid value: ...", where {found} describes the
// value met ("null", "integer `5`", "string \"x\"", ...).
std::string invalid_type_message(std::string_view found, std::string_view expected);
std::string invalid_value_message(std::string_view found, std::string_view expected);
std::string invalid_length_message(std::size_t length, std::string_view expected);

}  // namespace zolt::json
