#include <zolt/broker/json_fields.hpp>
#include <zolt/core/json_text.hpp>
#include <zolt/core/unicode_space.hpp>

#include "lenient_numbers.hpp"

namespace zolt::broker {

namespace {

// A JSON number as the JSON writer prints it.
std::optional<std::string> number_text(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_float:
      return json::float_text(value.get<double>());
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> json_field_string(const nlohmann::json& value, std::string_view key) {
  if (!value.is_object()) return std::nullopt;
  const auto found = value.find(key);
  if (found == value.end()) return std::nullopt;
  if (found->is_string()) return found->get<std::string>();
  return number_text(*found);
}

Decimal json_decimal(const nlohmann::json* value) {
  if (value == nullptr) return {};
  if (value->is_string()) {
    return Decimal::parse(trim_unicode_space(value->get_ref<const std::string&>()))
        .value_or(Decimal{});
  }
  const auto text = number_text(*value);
  if (!text) return {};
  if (auto plain = Decimal::parse(*text)) return *plain;
  return Decimal::parse_scientific(*text).value_or(Decimal{});
}

std::int64_t json_i64(const nlohmann::json* value) {
  if (value == nullptr) return 0;
  switch (value->type()) {
    case nlohmann::json::value_t::number_unsigned:
      return detail::saturate_to_i64(value->get<std::uint64_t>());
    case nlohmann::json::value_t::number_integer:
      return value->get<std::int64_t>();
    case nlohmann::json::value_t::number_float:
      return detail::truncate_to_i64(value->get<double>());
    case nlohmann::json::value_t::string: {
      const auto number =
          detail::parse_float(trim_unicode_space(value->get_ref<const std::string&>()));
      return number ? detail::truncate_to_i64(*number) : 0;
    }
    default:
      return 0;
  }
}

}  // namespace zolt::broker
