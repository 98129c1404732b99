#pragma once
// Helpers with which the candle CSV import finds its columns and reads its numeric cells.
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <zolt/broker/candle_file_error.hpp>

namespace zolt::broker {

// "The CSV has no {column} column.", the refusal of a file without a required column.
std::string csv_missing_column_message(std::string_view column);

// The index of the first header equal to any candidate, byte for byte: the order of the columns
// decides, not the order of the candidates. The caller normalises the headers first: trimmed,
// stripped of surrounding double quotes, ASCII letters lower-cased.
std::optional<std::size_t> csv_find_column(std::span<const std::string> headers,
                                           std::span<const std::string_view> candidates);

// The first header named "c", "ltp" or "close"; the Message "The CSV has no close column."
// without one.
std::expected<std::size_t, CandleFileError> csv_close_column(std::span<const std::string> headers);

// The number in a cell: white space and surrounding double quotes stripped, commas dropped as
// thousands separators ("1,234.50" is 1234.5), plain decimal notation. None for an empty cell, a
// lone "-", anything else that does not parse and a value beyond the double range.
std::optional<double> csv_number_cell(std::string_view cell);

}  // namespace zolt::broker
