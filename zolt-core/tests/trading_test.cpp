#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <zolt/core/json_writer.hpp>
#include <zolt/core/trading.hpp>

namespace zolt {
namespace {

using namespace std::string_literals;

std::string error_text(const std::string& error) { return error; }
std::string error_text(const json::JsonError& error) { return error.text(); }

// `got` holds `want`, or, when there is no `want`, fails with `error`.
template <class Result>
void expect_outcome(const Result& got, const std::optional<typename Result::value_type>& want,
                    std::string_view error, std::string_view input) {
  if (want) {
    EXPECT_EQ(got, *want) << input;
  } else {
    ASSERT_FALSE(got) << input;
    EXPECT_EQ(error_text(got.error()), error) << input;
  }
}

TEST(TradingExchange, ParsesAsciiCaseInsensitivelyAndRefusesTheRestVerbatim) {
  struct Case {
    std::string text;
    std::optional<Exchange> want;
  };
  for (const auto& [text, want] : std::initializer_list<Case>{
           {"nse", Exchange::NSE},
           {"Nse", Exchange::NSE},
           {"NSE", Exchange::NSE},
           {"bse", Exchange::BSE},
           {"nFo", Exchange::NFO},
           {"bfo", Exchange::BFO},
           {"cds", Exchange::CDS},
           {"bcd", Exchange::BCD},
           {"mcx", Exchange::MCX},
           {"delta", Exchange::DELTA},
           {"Delta", Exchange::DELTA},
           {" NSE", std::nullopt},
           {"NSE ", std::nullopt},
           {"", std::nullopt},
           {"NCDEX", std::nullopt},
           {"NSEX", std::nullopt},
           {"N\0SE"s, std::nullopt},
           {"\xEF\xBC\xAE\xEF\xBC\xB3\xEF\xBC\xA5", std::nullopt},  // full-width NSE
           {"NS\xC3\x89", std::nullopt},                            // NSÉ
           {"nse\xC3\xA9", std::nullopt},
       }) {
    expect_outcome(exchange_parse(text), want, text, text);
  }
}

TEST(TradingExchange, CodeTextRoundTripsEveryExchange) {
  for (const auto& [exchange, code] : json_enum_texts(std::type_identity<Exchange>{})) {
    EXPECT_EQ(exchange_code_text(exchange), code);
    EXPECT_EQ(exchange_parse(code), exchange);
  }
  EXPECT_EQ(exchange_code_text(Exchange::DELTA), "DELTA");
  EXPECT_EQ(exchange_code_text(Exchange::MCX), "MCX");
}

TEST(TradingExchange, JsonAcceptsOnlyTheExactCodes) {
  EXPECT_EQ(json::decode<Exchange>(R"("NFO")"), Exchange::NFO);
  EXPECT_EQ(json::decode<Exchange>(R"("DELTA")"), Exchange::DELTA);
  for (const std::string_view text : {R"("nse")", R"(" NSE")", R"("NCDEX")", R"("")"}) {
    const auto got = json::decode<Exchange>(text);
    ASSERT_FALSE(got) << text;
    const auto inner = text.substr(1, text.size() - 2);
    EXPECT_EQ(got.error().text(),
              "unknown variant `" + std::string(inner) +
                  "`, expected one of `NSE`, `BSE`, `NFO`, `BFO`, `CDS`, `BCD`, `MCX`, `DELTA` at "
                  "line 1 column " +
                  std::to_string(text.size()));
  }
}

TEST(TradingExchange, JsonWritesTheCode) {
  EXPECT_EQ(json::write(nlohmann::json(Exchange::NSE)), R"("NSE")");
  EXPECT_EQ(json::write(nlohmann::ordered_json(Exchange::DELTA)), R"("DELTA")");
}

TEST(TradingMode, ParsesOnlyTheExactLowerCaseTexts) {
  EXPECT_EQ(trading_mode_parse("live"), TradingMode::Live);
  EXPECT_EQ(trading_mode_parse("paper"), TradingMode::Paper);
  for (const std::string text : {"Live", "PAPER", " live", "live ", ""}) {
    const auto got = trading_mode_parse(text);
    ASSERT_FALSE(got) << text;
    EXPECT_EQ(got.error(), text);
  }
  EXPECT_EQ(trading_mode_text(TradingMode::Live), "live");
  EXPECT_EQ(trading_mode_text(TradingMode::Paper), "paper");
}

TEST(TradingMode, MessageQuotesTheRefusedText) {
  struct Case {
    std::string payload;
    std::string_view want;
  };
  for (const auto& [payload, want] : std::initializer_list<Case>{
           {"Live", R"(unknown mode "Live" (expected "live" or "paper"))"},
           {"", R"(unknown mode "" (expected "live" or "paper"))"},
           {R"(a"b)", R"(unknown mode "a\"b" (expected "live" or "paper"))"},
           {R"(a\b)", R"(unknown mode "a\\b" (expected "live" or "paper"))"},
           {"it's", R"(unknown mode "it's" (expected "live" or "paper"))"},
           {"x\ty\n", R"(unknown mode "x\ty\n" (expected "live" or "paper"))"},
           {"\x01"s + '\0', R"(unknown mode "\u{1}\0" (expected "live" or "paper"))"},
       }) {
    EXPECT_EQ(trading_mode_message(payload), want) << payload;
  }
}

TEST(TradingMode, JsonIsTheLowerCaseText) {
  EXPECT_EQ(json::decode<TradingMode>(R"("paper")"), TradingMode::Paper);
  EXPECT_EQ(json::decode<TradingMode>(R"("Paper")").error().text(),
            "unknown variant `Paper`, expected `live` or `paper` at line 1 column 7");
  EXPECT_EQ(json::write(nlohmann::ordered_json(TradingMode::Live)), R"("live")");
}

// A text read as a key: the key, or the error it fails with.
struct KeyCase {
  std::string_view text;
  std::optional<InstrumentKey> want;
  std::string_view error;
};

TEST(TradingInstrumentKey, ParsesTheTextForm) {
  for (const auto& [text, want, error] : std::initializer_list<KeyCase>{
           {"NSE:INFY", InstrumentKey{Exchange::NSE, "INFY"}, ""},
           {"nfo:NIFTY24JANFUT", InstrumentKey{Exchange::NFO, "NIFTY24JANFUT"}, ""},
           {"NSE:", InstrumentKey{Exchange::NSE, ""}, ""},
           {"NSE:A:B", InstrumentKey{Exchange::NSE, "A:B"}, ""},
           {"BSE: low case ", InstrumentKey{Exchange::BSE, " low case "}, ""},
           {"INFY", std::nullopt, "INFY"},
           {"", std::nullopt, ""},
           {"XYZ:INFY", std::nullopt, "XYZ"},
           {" NSE:INFY", std::nullopt, " NSE"},
           {":INFY", std::nullopt, ""},
       }) {
    expect_outcome(instrument_key_parse(text), want, error, text);
  }
  EXPECT_EQ(instrument_key_error_message(instrument_key_parse("NIFTY").error()),
            "unknown exchange NIFTY");
  EXPECT_EQ(instrument_key_error_message(instrument_key_parse(":X").error()), "unknown exchange ");
}

TEST(TradingInstrumentKey, TextFormRoundTrips) {
  const InstrumentKey key{Exchange::BFO, "SENSEX25JANFUT"};
  EXPECT_EQ(key.text(), "BFO:SENSEX25JANFUT");
  EXPECT_EQ(instrument_key_parse(key.text()), key);
  EXPECT_EQ((InstrumentKey{Exchange::DELTA, "BTC:USD"}.text()), "DELTA:BTC:USD");
}

TEST(TradingInstrumentKey, OrdersByExchangeThenSymbolAndHashesAsEqual) {
  const InstrumentKey nse_b{Exchange::NSE, "B"};
  const InstrumentKey bse_a{Exchange::BSE, "A"};
  const InstrumentKey nse_a{Exchange::NSE, "A"};
  EXPECT_LT(nse_a, nse_b);
  EXPECT_LT(nse_b, bse_a);  // NSE comes first among the exchanges
  EXPECT_NE(nse_a, (InstrumentKey{Exchange::NSE, "a"}));
  const std::set<InstrumentKey> ordered{bse_a, nse_b, nse_a};
  EXPECT_EQ(*ordered.begin(), nse_a);
  const std::unordered_set<InstrumentKey> keys{nse_a, nse_b, bse_a,
                                               InstrumentKey{Exchange::NSE, "A"}};
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_TRUE(keys.contains(InstrumentKey{Exchange::BSE, "A"}));
  EXPECT_FALSE(keys.contains(InstrumentKey{Exchange::BFO, "A"}));
}

TEST(TradingInstrumentKey, JsonWritesExchangeThenSymbol) {
  const InstrumentKey key{Exchange::NSE, R"(IN"FY)"};
  EXPECT_EQ(json::write(nlohmann::ordered_json(key)),
            R"({"exchange":"NSE","tradingsymbol":"IN\"FY"})");
  EXPECT_EQ(json::write(nlohmann::json(key)), R"({"exchange":"NSE","tradingsymbol":"IN\"FY"})");
}

TEST(TradingInstrumentKey, JsonReadsObjectOrPairStrictly) {
  for (const auto& [text, want, error] : std::initializer_list<KeyCase>{
           {R"({"exchange":"NSE","tradingsymbol":"INFY"})", InstrumentKey{Exchange::NSE, "INFY"},
            ""},
           {R"({"tradingsymbol":"A:B","exchange":"DELTA"})", InstrumentKey{Exchange::DELTA, "A:B"},
            ""},
           {R"(["MCX","GOLD"])", InstrumentKey{Exchange::MCX, "GOLD"}, ""},
           {R"({"exchange":"nse","tradingsymbol":"INFY"})", std::nullopt,
            "unknown variant `nse`, expected one of `NSE`, `BSE`, `NFO`, `BFO`, `CDS`, `BCD`, "
            "`MCX`, `DELTA` at line 1 column 17"},
           {R"({"exchange":"NSE"})", std::nullopt,
            "missing field `tradingsymbol` at line 1 column 18"},
           {R"({"exchange":"NSE","exchange":"BSE","tradingsymbol":"X"})", std::nullopt,
            "duplicate field `exchange` at line 1 column 28"},
           {R"({"exchange":"NSE","tradingsymbol":5})", std::nullopt,
            "invalid type: integer `5`, expected a string at line 1 column 35"},
           {R"(["NSE"])", std::nullopt,
            "invalid length 1, expected struct InstrumentKey with 2 elements at line 1 column 7"},
           {R"(["NSE","A","B"])", std::nullopt, "trailing characters at line 1 column 12"},
           {R"("NSE:INFY")", std::nullopt,
            "invalid type: string \"NSE:INFY\", expected struct InstrumentKey at line 1 column 10"},
       }) {
    expect_outcome(json::decode<InstrumentKey>(text), want, error, text);
  }
}

TEST(TradingOrderStatus, ReadsBrokerWords) {
  struct Case {
    std::string_view word;
    OrderStatus want;
  };
  for (const auto& [word, want] : std::initializer_list<Case>{
           {" open \n", OrderStatus::Open},
           {"\xC2\xA0OPEN\xE3\x80\x80", OrderStatus::Open},  // no-break and ideographic spaces
           {"\xE2\x80\x83\xE2\x80\xA8open\xC2\x85\t", OrderStatus::Open},
           {"trigger_pending", OrderStatus::TriggerPending},
           {"complete", OrderStatus::Complete},
           {"Cancelled", OrderStatus::Cancelled},
           {"CANCELED", OrderStatus::Cancelled},
           {"rejected", OrderStatus::Rejected},
           {"COMPLETED", OrderStatus::Pending},
           {"EXECUTED", OrderStatus::Pending},
           {"TRIGGER PENDING", OrderStatus::Pending},
           {"", OrderStatus::Pending},
           {" \n\t", OrderStatus::Pending},
           {"\xE2\x80\x8BOPEN", OrderStatus::Pending},  // zero-width space is not white space
           {"O\xC2\xA0PEN", OrderStatus::Pending},
       }) {
    EXPECT_EQ(order_status_parse(word), want) << word;
  }
}

TEST(TradingVocabulary, EnumsReadAndWriteTheirTexts) {
  EXPECT_EQ(json::decode<OrderType>(R"("SL_M")"), OrderType::SlM);
  EXPECT_EQ(json::decode<OrderType>(R"("SL-M")").error().text(),
            "unknown variant `SL-M`, expected one of `MARKET`, `LIMIT`, `SL`, `SL_M` at line 1 "
            "column 6");
  EXPECT_EQ(json::decode<OrderStatus>(R"("trigger_pending")"), OrderStatus::TriggerPending);
  EXPECT_EQ(json::decode<Product>(R"("NRML")"), Product::Nrml);
  EXPECT_EQ(json::decode<InstrumentKind>(R"("PE")"), InstrumentKind::Pe);
  EXPECT_EQ(json::decode<Validity>(R"("ioc")").error().message,
            "unknown variant `ioc`, expected `DAY` or `IOC`");

  nlohmann::ordered_json row;
  row["side"] = Side::Sell;
  row["orderType"] = OrderType::SlM;
  row["product"] = Product::Cnc;
  row["validity"] = Validity::Ioc;
  row["kind"] = InstrumentKind::Ce;
  row["status"] = OrderStatus::Cancelled;
  row["broker"] = BrokerKind::FivePaisa;
  EXPECT_EQ(json::write(row),
            R"({"side":"SELL","orderType":"SL_M","product":"CNC","validity":"IOC","kind":"CE",)"
            R"("status":"cancelled","broker":"fivepaisa"})");
}

TEST(TradingBrokerKind, IdsAndDisplayNames) {
  struct Case {
    BrokerKind kind;
    std::string_view id;
    std::string_view name;
  };
  for (const auto& [kind, id, name] : std::initializer_list<Case>{
           {BrokerKind::Kite, "kite", "Zerodha"},
           {BrokerKind::AngelOne, "angelone", "Angel One"},
           {BrokerKind::Shoonya, "shoonya", "Shoonya (Finvasia)"},
           {BrokerKind::IndMoney, "indmoney", "INDmoney"},
           {BrokerKind::MStock, "mstock", "m.Stock"},
           {BrokerKind::Delta, "delta", "Delta Exchange (crypto)"},
           {BrokerKind::Compositedge, "compositedge", "Compositedge (XTS)"},
           {BrokerKind::RMoney, "rmoney", "RMoney (XTS)"},
           {BrokerKind::FivePaisa, "fivepaisa", "5paisa"},
           {BrokerKind::HdfcSecurities, "hdfcsecurities", "HDFC Securities"},
           {BrokerKind::Rupeezy, "rupeezy", "Rupeezy (Vortex)"},
           {BrokerKind::Sahi, "sahi", "Sahi"},
       }) {
    EXPECT_EQ(broker_kind_id(kind), id);
    EXPECT_EQ(broker_kind_text(kind), name);
    EXPECT_EQ(broker_kind_parse(id), kind);
  }
  EXPECT_EQ(static_cast<int>(BrokerKind::Sahi), 30);
  for (const std::string text : {"Kite", "zerodha", " kite", "paper", ""}) {
    const auto got = broker_kind_parse(text);
    ASSERT_FALSE(got) << text;
    EXPECT_EQ(got.error(), text);
  }
}

}  // namespace
}  // namespace zolt
