// Decimals in JSON: written as strings, read from strings or numbers.
#include <cmath>
#include <nlohmann/json.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_text.hpp>

namespace zolt {
namespace {

// Plain notation first; a text with an exponent marker then in scientific notation.
std::expected<Decimal, std::string> read_text(std::string_view text) {
  auto plain = Decimal::parse(text);
  if (plain || text.find_first_of("eE") == std::string_view::npos) return plain;
  return Decimal::parse_scientific(text);
}

}  // namespace

std::expected<Decimal, std::string> Decimal::from_json(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
      return Decimal(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return Decimal(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
      const auto number = value.get<double>();
      if (!std::isfinite(number)) return std::unexpected(std::string(kDecimalNotFinite));
      return read_text(json::float_text(number));
    }
    case nlohmann::json::value_t::string:
      return read_text(value.get_ref<const std::string&>());
    default:
      return std::unexpected(std::string(kDecimalNotStringOrNumber));
  }
}

void from_json(const nlohmann::json& json, Decimal& value) {
  auto decimal = Decimal::from_json(json);
  if (!decimal) throw nlohmann::json::type_error::create(302, decimal.error(), &json);
  value = *decimal;
}

}  // namespace zolt
