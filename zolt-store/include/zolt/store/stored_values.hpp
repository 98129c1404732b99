#pragma once
// How stored columns read back: enum texts, exchange codes, instrument keys, decimals, modes and
// times. Every row decoder of the store reads its columns through these rules.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_error.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/json_text.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>

namespace zolt::store {

// A stored time in UTC milliseconds; one whose date lies outside the calendar range reads as
// 1970-01-01T00:00:00Z rather than failing.
constexpr UtcTime time_from_ms(std::int64_t ms) { return time_from_utc_ms(ms); }

// Corrupt with "bad value {quoted text}: {reason}", the form of every refused stored value that
// is not an enum text.
StoreError bad_value(std::string_view text, std::string_view reason);

// Corrupt with "bad enum value {quoted}: unknown variant `{text}`, expected {list}".
StoreError bad_enum_value(std::string_view text, std::span<const std::string_view> names);

// Exactly one of the enum's texts, case included; any other text (the empty one too) is Corrupt:
// bad enum value "buy": unknown variant `buy`, expected `BUY` or `SELL`.
template <json::TextEnum E>
StoreResult<E> parse_stored_enum(std::string_view text) {
  if (const auto value = json::detail::enum_value<E>(text)) return *value;
  const auto names = json::detail::enum_names<E>();
  return StoreResult<E>(std::unexpect, bad_enum_value(text, names));
}

// The eight exchange codes in any ASCII letter case; anything else is Corrupt:
// bad value "NSE ": unknown exchange "NSE ".
StoreResult<Exchange> parse_stored_exchange(std::string_view text);

// "EXCHANGE:TRADINGSYMBOL", split at the first colon, the symbol unchanged (possibly empty);
// an unknown exchange (the whole text without a colon) is Corrupt:
// bad instrument: unknown exchange "NIFTY".
StoreResult<InstrumentKey> parse_stored_instrument_key(std::string_view text);

// Plain notation keeping the written scale, then scientific notation for a text with an e;
// a failure is Corrupt: bad decimal "": Invalid decimal: empty.
StoreResult<Decimal> parse_stored_decimal(std::string_view text);
// NULL is none; a text is read as above.
StoreResult<std::optional<Decimal>> parse_stored_decimal(const std::optional<std::string>& text);

// Exactly "live" or "paper"; any other text is Corrupt:
// bad value "Live": unknown mode "Live" (expected "live" or "paper").
StoreResult<TradingMode> trading_mode_decode(std::string_view text);

}  // namespace zolt::store
