#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <zolt/broker/candle_csv.hpp>
#include <zolt/core/unicode_space.hpp>

#include "plain_float.hpp"

namespace zolt::broker {

namespace {

constexpr std::array<std::string_view, 3> kCloseNames = {"c", "ltp", "close"};

}  // namespace

std::string csv_missing_column_message(std::string_view column) {
  return fmt::format("The CSV has no {} column.", column);
}

std::optional<std::size_t> csv_find_column(std::span<const std::string> headers,
                                           std::span<const std::string_view> candidates) {
  const auto found = std::ranges::find_if(headers, [&](const std::string& header) {
    return std::ranges::find(candidates, header) != candidates.end();
  });
  if (found == headers.end()) return std::nullopt;
  return static_cast<std::size_t>(found - headers.begin());
}

std::expected<std::size_t, CandleFileError> csv_close_column(std::span<const std::string> headers) {
  if (const auto column = csv_find_column(headers, kCloseNames)) return *column;
  return std::unexpected(
      CandleFileError{CandleFileErrorKind::Message, csv_missing_column_message("close")});
}

std::optional<double> csv_number_cell(std::string_view cell) {
  cell = trim_unicode_space(cell);
  while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
  std::string digits;
  std::ranges::copy_if(cell, std::back_inserter(digits), [](char c) { return c != ','; });
  // An empty remainder or a lone "-" is no plain number either.
  const auto number = detail::parse_plain_float(digits);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

}  // namespace zolt::broker
