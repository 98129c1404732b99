#include "datetime_format.hpp"

#include <array>
#include <cctype>
#include <cstdint>

namespace zolt::broker::detail {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool done() const { return text_.empty(); }

  // Between min and max digits, as many as there are.
  std::optional<int> digits(std::size_t min, std::size_t max) {
    std::size_t count = 0;
    int value = 0;
    while (count < max && count < text_.size() && is_digit(text_[count])) {
      value = value * 10 + (text_[count] - '0');
      ++count;
    }
    if (count < min) return std::nullopt;
    text_.remove_prefix(count);
    return value;
  }

  bool literal(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }

  std::optional<std::chrono::nanoseconds> fraction() {
    if (!literal('.')) return std::chrono::nanoseconds{0};
    std::int64_t nanos = 0;
    std::size_t count = 0;
    while (!text_.empty() && is_digit(text_.front())) {
      if (count < 9) nanos = nanos * 10 + (text_.front() - '0');
      ++count;
      text_.remove_prefix(1);
    }
    if (count == 0) return std::nullopt;
    for (; count < 9; ++count) nanos *= 10;
    return std::chrono::nanoseconds{nanos};
  }

  std::optional<int> month_name() {
    if (text_.size() < 3) return std::nullopt;
    std::string lower;
    for (char c : text_.substr(0, 3))
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < static_cast<int>(kMonths.size()); ++i) {
      if (kMonths[static_cast<std::size_t>(i)] == lower) {
        text_.remove_prefix(3);
        return i + 1;
      }
    }
    return std::nullopt;
  }

  std::optional<std::chrono::minutes> offset() {
    if (text_.empty() || (text_.front() != '+' && text_.front() != '-')) return std::nullopt;
    const bool negative = text_.front() == '-';
    text_.remove_prefix(1);
    const auto hours = digits(2, 2);
    if (!hours) return std::nullopt;
    literal(':');
    const auto minutes = digits(2, 2);
    if (!minutes || *minutes > 59) return std::nullopt;
    const std::chrono::minutes total{*hours * 60 + *minutes};
    return negative ? -total : total;
  }

 private:
  std::string_view text_;
};

// Keeps a field that could be read; false when it could not.
template <class T>
bool store(const std::optional<T>& read, T& target) {
  if (!read) return false;
  target = *read;
  return true;
}

}  // namespace

std::optional<MatchedDateTime> match_datetime(std::string_view text, std::string_view format) {
  Cursor cursor(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::chrono::nanoseconds fraction{0};
  bool has_time = false;
  std::optional<std::chrono::minutes> offset;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      if (!cursor.literal(format[i])) return std::nullopt;
      continue;
    }
    const char field = format[++i];
    int* number = nullptr;  // a numeric field: where it goes
    switch (field) {
      case 'Y':
        if (!store(cursor.digits(4, 4), year)) return std::nullopt;
        continue;
      case 'm':
        number = &month;
        break;
      case 'd':
        number = &day;
        break;
      case 'H':
        number = &hour;
        has_time = true;
        break;
      case 'M':
        number = &minute;
        break;
      case 'S':
        number = &second;
        break;
      case '.':  // %.f
        ++i;
        if (!store(cursor.fraction(), fraction)) return std::nullopt;
        continue;
      case 'b':
        if (!store(cursor.month_name(), month)) return std::nullopt;
        continue;
      case 'z':
        offset = cursor.offset();
        if (!offset) return std::nullopt;
        continue;
      default:
        return std::nullopt;
    }
    if (!store(cursor.digits(1, 2), *number)) return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!cursor.done() || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  MatchedDateTime matched{date, std::nullopt, offset};
  if (has_time) {
    matched.time_of_day = std::chrono::hours{hour} + std::chrono::minutes{minute} +
                          std::chrono::seconds{second} + fraction;
  }
  return matched;
}

}  // namespace zolt::broker::detail
