#include <zolt/store/stored_values.hpp>

namespace zolt::store {
namespace {

std::string unknown_exchange(std::string_view text) {
  return instrument_key_error_message(json::quote(text));
}

}  // namespace

StoreError bad_value(std::string_view text, std::string_view reason) {
  return StoreError::corrupt("bad value " + json::quote(text) + ": " + std::string(reason));
}

StoreError bad_enum_value(std::string_view text, std::span<const std::string_view> names) {
  return StoreError::corrupt("bad enum value " + json::quote(text) + ": " +
                             json::unknown_variant_message(text, names));
}

StoreResult<Exchange> parse_stored_exchange(std::string_view text) {
  if (auto exchange = exchange_parse(text)) return *exchange;
  return StoreResult<Exchange>(std::unexpect, bad_value(text, unknown_exchange(text)));
}

StoreResult<InstrumentKey> parse_stored_instrument_key(std::string_view text) {
  auto key = instrument_key_parse(text);
  if (key) return std::move(*key);
  return std::unexpected(StoreError::corrupt("bad instrument: " + unknown_exchange(key.error())));
}

StoreResult<Decimal> parse_stored_decimal(std::string_view text) {
  auto value = Decimal::parse(text);
  if (!value && text.find_first_of("eE") != std::string_view::npos) {
    value = Decimal::parse_scientific(text);
  }
  if (value) return *value;
  return std::unexpected(
      StoreError::corrupt("bad decimal " + json::quote(text) + ": " + value.error()));
}

StoreResult<std::optional<Decimal>> parse_stored_decimal(const std::optional<std::string>& text) {
  if (!text) return std::optional<Decimal>();
  auto value = parse_stored_decimal(std::string_view(*text));
  if (!value) return std::unexpected(value.error());
  return std::optional<Decimal>(*value);
}

StoreResult<TradingMode> trading_mode_decode(std::string_view text) {
  if (auto mode = trading_mode_parse(text)) return *mode;
  return StoreResult<TradingMode>(std::unexpect, bad_value(text, trading_mode_message(text)));
}

}  // namespace zolt::store
