#pragma once
// Reads a time text from left to right and names its first fault the way every time reader of
// the strategy document does: a wrong character, an early end, or text left over.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::strategy::detail {

template <class T>
using Scanned = std::expected<T, std::string_view>;

class TimeScanner {
 public:
  explicit TimeScanner(std::string_view text) : text_(text) {}

  void skip_blanks();
  // Consumes `c` when it comes next.
  bool accept(char c);
  // `c`, which must come next.
  Scanned<void> expect(char c);
  // An unsigned number of min_digits to max_digits digits.
  Scanned<std::uint32_t> number(std::size_t min_digits, std::size_t max_digits);
  // One or more digits after a decimal point, as nanoseconds (digits past the ninth ignored).
  Scanned<std::uint32_t> fraction();
  // Nothing may be left.
  Scanned<void> finish() const;

 private:
  std::string_view fault_here() const;

  std::string_view text_;
  std::size_t at_ = 0;
};

// A time read from a JSON string by `parse`; another JSON value expects a formatted time string.
template <class Parse>
auto read_time_text(json::Node value, Parse parse)
    -> json::JsonResult<typename std::invoke_result_t<Parse, std::string_view>::value_type> {
  const auto text = value.string(kTimeExpectation);
  if (!text) return std::unexpected(text.error());
  auto time = parse(*text);
  if (!time) return std::unexpected(value.error(std::string(time.error())));
  return *time;
}

}  // namespace zolt::strategy::detail
