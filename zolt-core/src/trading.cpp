#include <zolt/core/json_text.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/core/unicode_space.hpp>

namespace zolt {
namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// The enum value whose text is exactly `text`; the error is the input.
template <json::TextEnum E>
std::expected<E, std::string> exact_text(std::string_view text) {
  if (const auto value = json::detail::enum_value<E>(text)) return *value;
  return std::unexpected(std::string(text));
}

constexpr std::array<std::string_view, 31> kBrokerNames = {"Zerodha",
                                                           "Dhan",
                                                           "Upstox",
                                                           "Angel One",
                                                           "Fyers",
                                                           "Shoonya (Finvasia)",
                                                           "Flattrade",
                                                           "Zebu",
                                                           "INDmoney",
                                                           "TradeSmart",
                                                           "m.Stock",
                                                           "Firstock",
                                                           "Nubra",
                                                           "Delta Exchange (crypto)",
                                                           "Compositedge (XTS)",
                                                           "RMoney (XTS)",
                                                           "IIFL Capital",
                                                           "Alice Blue",
                                                           "Definedge",
                                                           "Tradejini",
                                                           "Kotak Neo",
                                                           "5paisa",
                                                           "Groww",
                                                           "HDFC Sky",
                                                           "HDFC Securities",
                                                           "Paytm Money",
                                                           "Samco",
                                                           "Arrow",
                                                           "Rupeezy (Vortex)",
                                                           "Pocketful",
                                                           "Sahi"};
static_assert(kBrokerNames.size() == json_enum_texts(std::type_identity<BrokerKind>{}).size());

}  // namespace

std::expected<Exchange, std::string> exchange_parse(std::string_view text) {
  // Every code is ASCII upper case, so an upper-cased copy matches exactly the accepted spellings.
  const auto upper = ascii_upper(text);
  if (const auto value = json::detail::enum_value<Exchange>(upper)) return *value;
  return std::unexpected(std::string(text));
}

std::string_view exchange_code_text(Exchange exchange) { return json::enum_text(exchange); }

std::expected<TradingMode, std::string> trading_mode_parse(std::string_view text) {
  return exact_text<TradingMode>(text);
}

std::string trading_mode_message(std::string_view payload) {
  return "unknown mode " + json::quote(payload) + " (expected \"live\" or \"paper\")";
}

std::string_view trading_mode_text(TradingMode mode) { return json::enum_text(mode); }

std::string InstrumentKey::text() const {
  return std::string(exchange_code_text(exchange)) + ':' + tradingsymbol;
}

std::expected<InstrumentKey, std::string> instrument_key_parse(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::unexpected(std::string(text));
  const auto exchange = exchange_parse(text.substr(0, colon));
  if (!exchange) return std::unexpected(exchange.error());
  return InstrumentKey{*exchange, std::string(text.substr(colon + 1))};
}

std::string instrument_key_error_message(std::string_view payload) {
  return "unknown exchange " + std::string(payload);
}

json::JsonResult<InstrumentKey> decode_json(json::Node value, std::type_identity<InstrumentKey>) {
  auto record = value.object("struct InstrumentKey", json::Shape::ObjectOrArray);
  if (!record) return std::unexpected(std::move(record.error()));
  auto exchange = record->required<Exchange>("exchange");
  auto tradingsymbol = record->required<std::string>("tradingsymbol");
  return record->finish([&] { return InstrumentKey{*exchange, std::move(*tradingsymbol)}; });
}

OrderStatus order_status_parse(std::string_view word) {
  const auto upper = ascii_upper(trim_unicode_space(word));
  if (upper == "OPEN") return OrderStatus::Open;
  if (upper == "TRIGGER_PENDING") return OrderStatus::TriggerPending;
  if (upper == "COMPLETE") return OrderStatus::Complete;
  if (upper == "CANCELED" || upper == "CANCELLED") return OrderStatus::Cancelled;
  if (upper == "REJECTED") return OrderStatus::Rejected;
  return OrderStatus::Pending;
}

std::string_view broker_kind_id(BrokerKind kind) { return json::enum_text(kind); }

std::string_view broker_kind_text(BrokerKind kind) {
  return kBrokerNames.at(static_cast<std::size_t>(kind));
}

std::expected<BrokerKind, std::string> broker_kind_parse(std::string_view id) {
  return exact_text<BrokerKind>(id);
}

}  // namespace zolt

std::size_t std::hash<zolt::InstrumentKey>::operator()(
    const zolt::InstrumentKey& key) const noexcept {
  const std::size_t symbol = std::hash<std::string_view>{}(key.tradingsymbol);
  const auto exchange = static_cast<std::size_t>(key.exchange);
  return symbol ^ (exchange + 0x9e3779b97f4a7c15ULL + (symbol << 6) + (symbol >> 2));
}
