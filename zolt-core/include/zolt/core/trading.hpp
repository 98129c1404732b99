#pragma once
// The trading vocabulary every record, command, broker adapter and wire format shares: exchanges,
// trading modes, instrument keys, the order enumerations and the broker kinds.
//
// Each enumeration has a text table (json_enum_texts), so the strict JSON reader accepts exactly
// those texts and to_json writes them: nlohmann::ordered_json(Side::Buy) is "BUY", never 0.
#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <zolt/core/json_reader.hpp>

namespace zolt {

enum class Exchange : std::uint8_t { NSE, BSE, NFO, BFO, CDS, BCD, MCX, DELTA };
constexpr auto json_enum_texts(std::type_identity<Exchange>) {
  using E = json::EnumText<Exchange>;
  return std::array{E{Exchange::NSE, "NSE"}, E{Exchange::BSE, "BSE"},    E{Exchange::NFO, "NFO"},
                    E{Exchange::BFO, "BFO"}, E{Exchange::CDS, "CDS"},    E{Exchange::BCD, "BCD"},
                    E{Exchange::MCX, "MCX"}, E{Exchange::DELTA, "DELTA"}};
}

// An exchange given as free text (arguments, broker files, stored columns): ASCII letters in any
// case, nothing trimmed. The error is the input as received; callers word their own message.
// JSON reading is stricter: only the exact upper-case codes.
std::expected<Exchange, std::string> exchange_parse(std::string_view text);
std::string_view exchange_code_text(Exchange exchange);  // "NSE" ... "DELTA"

enum class TradingMode : std::uint8_t { Live, Paper };
constexpr auto json_enum_texts(std::type_identity<TradingMode>) {
  using E = json::EnumText<TradingMode>;
  return std::array{E{TradingMode::Live, "live"}, E{TradingMode::Paper, "paper"}};
}

// Exactly "live" or "paper", case-sensitive; the error is the input as received.
std::expected<TradingMode, std::string> trading_mode_parse(std::string_view text);
// The refusal of a mode: unknown mode "Live" (expected "live" or "paper").
std::string trading_mode_message(std::string_view payload);
std::string_view trading_mode_text(TradingMode mode);

// An exchange and a trading symbol, the symbol kept exactly as received. Ordered by exchange,
// then by symbol bytes.
struct InstrumentKey {
  Exchange exchange = Exchange::NSE;
  std::string tradingsymbol;

  std::string text() const;  // "NSE:INFY"
  friend bool operator==(const InstrumentKey&, const InstrumentKey&) = default;
  friend std::strong_ordering operator<=>(const InstrumentKey&, const InstrumentKey&) = default;
};

// "EXCHANGE:SYMBOL": the symbol is everything after the first colon, unchanged (it may be empty
// or hold further colons). The error is the text that is not an exchange: the whole input when
// there is no colon, otherwise the part before the first colon.
std::expected<InstrumentKey, std::string> instrument_key_parse(std::string_view text);
// The refusal of a key text: "unknown exchange {payload}".
std::string instrument_key_error_message(std::string_view payload);

// An object {"exchange", "tradingsymbol"}, or the two-element array in that order.
json::JsonResult<InstrumentKey> decode_json(json::Node value, std::type_identity<InstrumentKey>);

// {"exchange":"NSE","tradingsymbol":"INFY"}, the members in this order.
template <class BasicJson>
void to_json(BasicJson& json, const InstrumentKey& key) {
  json = BasicJson::object();
  json["exchange"] = std::string(exchange_code_text(key.exchange));
  json["tradingsymbol"] = key.tradingsymbol;
}

enum class Side { Buy, Sell };
constexpr auto json_enum_texts(std::type_identity<Side>) {
  using E = json::EnumText<Side>;
  return std::array{E{Side::Buy, "BUY"}, E{Side::Sell, "SELL"}};
}

enum class OrderType { Market, Limit, Sl, SlM };
constexpr auto json_enum_texts(std::type_identity<OrderType>) {
  using E = json::EnumText<OrderType>;
  return std::array{E{OrderType::Market, "MARKET"}, E{OrderType::Limit, "LIMIT"},
                    E{OrderType::Sl, "SL"}, E{OrderType::SlM, "SL_M"}};
}

enum class Product { Mis, Nrml, Cnc };
constexpr auto json_enum_texts(std::type_identity<Product>) {
  using E = json::EnumText<Product>;
  return std::array{E{Product::Mis, "MIS"}, E{Product::Nrml, "NRML"}, E{Product::Cnc, "CNC"}};
}

enum class Validity { Day, Ioc };
constexpr auto json_enum_texts(std::type_identity<Validity>) {
  using E = json::EnumText<Validity>;
  return std::array{E{Validity::Day, "DAY"}, E{Validity::Ioc, "IOC"}};
}

enum class InstrumentKind { Eq, Fut, Ce, Pe };
constexpr auto json_enum_texts(std::type_identity<InstrumentKind>) {
  using E = json::EnumText<InstrumentKind>;
  return std::array{E{InstrumentKind::Eq, "EQ"}, E{InstrumentKind::Fut, "FUT"},
                    E{InstrumentKind::Ce, "CE"}, E{InstrumentKind::Pe, "PE"}};
}

enum class OrderStatus { Pending, Open, TriggerPending, Complete, Cancelled, Rejected };
constexpr auto json_enum_texts(std::type_identity<OrderStatus>) {
  using E = json::EnumText<OrderStatus>;
  return std::array{E{OrderStatus::Pending, "pending"},
                    E{OrderStatus::Open, "open"},
                    E{OrderStatus::TriggerPending, "trigger_pending"},
                    E{OrderStatus::Complete, "complete"},
                    E{OrderStatus::Cancelled, "cancelled"},
                    E{OrderStatus::Rejected, "rejected"}};
}

// A broker's upper-case English status word: Unicode white space around it is trimmed, ASCII
// letters compared in any case. A word it does not know is pending, never a final status, so the
// order keeps counting as working until a known final word arrives.
OrderStatus order_status_parse(std::string_view word);

// The brokers of the catalogue, in catalogue order; the texts are their ids.
enum class BrokerKind : std::uint8_t {
  Kite,
  Dhan,
  Upstox,
  AngelOne,
  Fyers,
  Shoonya,
  Flattrade,
  Zebu,
  IndMoney,
  TradeSmart,
  MStock,
  Firstock,
  Nubra,
  Delta,
  Compositedge,
  RMoney,
  IiflCapital,
  AliceBlue,
  Definedge,
  Tradejini,
  KotakNeo,
  FivePaisa,
  Groww,
  HdfcSky,
  HdfcSecurities,
  PaytmMoney,
  Samco,
  Arrow,
  Rupeezy,
  Pocketful,
  Sahi,
};
constexpr auto json_enum_texts(std::type_identity<BrokerKind>) {
  using E = json::EnumText<BrokerKind>;
  using enum BrokerKind;
  return std::array{E{Kite, "kite"},
                    E{Dhan, "dhan"},
                    E{Upstox, "upstox"},
                    E{AngelOne, "angelone"},
                    E{Fyers, "fyers"},
                    E{Shoonya, "shoonya"},
                    E{Flattrade, "flattrade"},
                    E{Zebu, "zebu"},
                    E{IndMoney, "indmoney"},
                    E{TradeSmart, "tradesmart"},
                    E{MStock, "mstock"},
                    E{Firstock, "firstock"},
                    E{Nubra, "nubra"},
                    E{Delta, "delta"},
                    E{Compositedge, "compositedge"},
                    E{RMoney, "rmoney"},
                    E{IiflCapital, "iiflcapital"},
                    E{AliceBlue, "aliceblue"},
                    E{Definedge, "definedge"},
                    E{Tradejini, "tradejini"},
                    E{KotakNeo, "kotakneo"},
                    E{FivePaisa, "fivepaisa"},
                    E{Groww, "groww"},
                    E{HdfcSky, "hdfcsky"},
                    E{HdfcSecurities, "hdfcsecurities"},
                    E{PaytmMoney, "paytmmoney"},
                    E{Samco, "samco"},
                    E{Arrow, "arrow"},
                    E{Rupeezy, "rupeezy"},
                    E{Pocketful, "pocketful"},
                    E{Sahi, "sahi"}};
}

std::string_view broker_kind_id(BrokerKind kind);    // "kite", "angelone", ...
std::string_view broker_kind_text(BrokerKind kind);  // the display name: "Zerodha", "Angel One"
// Exactly one of the ids; the error is the input as received.
std::expected<BrokerKind, std::string> broker_kind_parse(std::string_view id);

// The enumerations above are written as their texts; nlohmann would write the ordinal otherwise.
template <class E>
concept VocabularyEnum =
    std::same_as<E, Exchange> || std::same_as<E, TradingMode> || std::same_as<E, Side> ||
    std::same_as<E, OrderType> || std::same_as<E, Product> || std::same_as<E, Validity> ||
    std::same_as<E, InstrumentKind> || std::same_as<E, OrderStatus> || std::same_as<E, BrokerKind>;
template <VocabularyEnum E>
void to_json(nlohmann::json& json, E value) {
  json = std::string(json::enum_text(value));
}
template <VocabularyEnum E>
void to_json(nlohmann::ordered_json& json, E value) {
  json = std::string(json::enum_text(value));
}

}  // namespace zolt

template <>
struct std::hash<zolt::InstrumentKey> {
  std::size_t operator()(const zolt::InstrumentKey& key) const noexcept;
};
