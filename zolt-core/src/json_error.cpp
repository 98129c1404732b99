#include <fmt/format.h>

#include <algorithm>
#include <zolt/core/json_error.hpp>

namespace zolt::json {

Position position_at(std::string_view text, std::size_t offset) {
  const auto head = text.substr(0, offset);
  const auto last_break = head.rfind('\n');
  const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  const auto breaks = static_cast<std::size_t>(std::count(head.begin(), head.end(), '\n'));
  return {breaks + 1, offset - line_start};
}

std::string JsonError::text() const {
  if (!position) return message;
  return fmt::format("{} at line {} column {}", message, position->line, position->column);
}

std::string expected_list(std::span<const std::string_view> names) {
  switch (names.size()) {
    case 0:
      return {};
    case 1:
      return fmt::format("`{}`", names[0]);
    case 2:
      return fmt::format("`{}` or `{}`", names[0], names[1]);
    default:
      break;
  }
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    fmt::format_to(std::back_inserter(out), "`{}`", names[i]);
  }
  return out;
}

std::string unknown_variant_message(std::string_view text,
                                    std::span<const std::string_view> names) {
  if (names.empty()) return fmt::format("unknown variant `{}`, there are no variants", text);
  return fmt::format("unknown variant `{}`, expected {}", text, expected_list(names));
}

std::string unknown_field_message(std::string_view name, std::span<const std::string_view> names) {
  if (names.empty()) return fmt::format("unknown field `{}`, there are no fields", name);
  return fmt::format("unknown field `{}`, expected {}", name, expected_list(names));
}

std::string missing_field_message(std::string_view name) {
  return fmt::format("missing field `{}`", name);
}

std::string duplicate_field_message(std::string_view name) {
  return fmt::format("duplicate field `{}`", name);
}

std::string invalid_type_message(std::string_view found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", found, expected);
}

std::string invalid_value_message(std::string_view found, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", found, expected);
}

std::string invalid_length_message(std::size_t length, std::string_view expected) {
  return fmt::format("invalid length {}, expected {}", length, expected);
}

}  // namespace zolt::json
