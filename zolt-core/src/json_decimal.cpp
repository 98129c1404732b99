#include <zolt/core/json_decimal.hpp>

namespace zolt {

json::JsonResult<Decimal> decode_json(json::Node value, std::type_identity<Decimal>) {
  switch (value.kind()) {
    case json::Kind::String: {
      const auto text = value.string_value();
      if (auto plain = Decimal::parse(text)) return *plain;
      if (auto scientific = Decimal::parse_scientific(text)) return *scientific;
      break;
    }
    case json::Kind::Unsigned:
    case json::Kind::Signed:
    case json::Kind::Float:
      if (auto number = Decimal::from_json(value.to_json())) return *number;
      break;
    default:
      return std::unexpected(value.invalid_type(kDecimalExpectation));
  }
  return std::unexpected(value.invalid_value(kDecimalExpectation));
}

}  // namespace zolt
