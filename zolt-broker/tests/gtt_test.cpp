#include <fmt/format.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <zolt/broker/gtt.hpp>
#include <zolt/broker/gtt_reply.hpp>
#include <zolt/broker/gtt_validation.hpp>
#include <zolt/core/json_reader.hpp>

namespace zolt::broker {
namespace {

using nlohmann::ordered_json;

Decimal dec(const char* text) { return *Decimal::parse(text); }

constexpr const char* kSell = R"({"side":"SELL","quantity":10,"product":"CNC","price":1399.5})";
constexpr const char* kBuy = R"({"side":"BUY","quantity":10,"product":"CNC","price":1600})";

// A GTT body on NSE:INFY from its JSON fragments.
std::string body(std::string_view kind, std::string_view triggers, std::string_view last_price,
                 std::string_view orders) {
  return fmt::format(R"({{"kind":"{}","exchange":"NSE","tradingsymbol":"INFY","trigger_values":{},)"
                     R"("last_price":{},"orders":{}}})",
                     kind, triggers, last_price, orders);
}

// The reader's error text, or the verdict of gtt_validate ("passes" when it has none).
std::string verdict(const std::string& text) {
  const auto gtt = json::decode<Gtt>(text);
  if (!gtt) return gtt.error().text();
  return gtt_validate(*gtt).value_or("passes");
}

TEST(GttValidate, ChecksInOrderFirstFailureWins) {
  const std::string one = fmt::format("[{}]", kSell);
  const std::string two = fmt::format("[{},{}]", kSell, kBuy);
  constexpr auto kCount1 = "a single GTT needs 1 trigger value(s) and 1 order(s)";
  constexpr auto kCount2 = "a two-leg GTT needs 2 trigger value(s) and 2 order(s)";
  constexpr auto kLast = "last_price must be above zero";
  constexpr auto kTrigger = "trigger values must be above zero";
  constexpr auto kOrder = "each order needs a quantity and a LIMIT price above zero";
  constexpr auto kAround =
      "a two-leg GTT needs the lower trigger below the last price and the upper one above it";
  constexpr auto kEqual = "the trigger can't equal the last price";
  struct Case {
    const char* kind;
    const char* triggers;
    const char* last_price;
    std::string orders;
    const char* want;
  };
  for (const auto& [kind, triggers, last_price, orders, want] : std::initializer_list<Case>{
           {"single", "[1400]", "1500", one, "passes"},
           {"single", "[1600]", "1500", one, "passes"},  // either side of the last price
           {"single", R"(["1500.00"])", "1500", one, kEqual},
           {"single", "[1500]", R"("1500.0")", one, kEqual},
           {"single", "[1400,1600]", "0", one, kCount1},
           {"single", "[1400]", "1500", two, kCount1},
           {"single", "[]", "1500", "[]", kCount1},
           {"two-leg", "[1400,1600]", "1500", two, "passes"},
           {"two-leg", "[1400,1600]", "1500", one, kCount2},
           {"two-leg", "[1400]", "0", one, kCount2},
           {"two-leg", "[1600,1400]", "1500", two, kAround},
           {"two-leg", "[1500,1600]", "1500", two, kAround},
           {"two-leg", "[1400,1500]", "1500", two, kAround},
           {"single", "[0]", "0", one, kLast},
           {"single", "[1400]", "-1", one, kLast},
           {"single", "[0]", "1500", one, kTrigger},
           {"two-leg", "[1400,-1600]", "1500", two, kTrigger},
           {"single", "[1400]", "1500",
            R"([{"side":"SELL","quantity":0,"product":"MIS","price":1}])", kOrder},
           {"single", "[1400]", "1500",
            R"([{"side":"SELL","quantity":1,"product":"MIS","price":0}])", kOrder},
           {"two-leg", "[1400,1600]", "1500",
            fmt::format(R"([{},{{"side":"BUY","quantity":5,"product":"NRML","price":"0.00"}}])",
                        kSell),
            kOrder},
           {"single", "[1500]", "1500",
            R"([{"side":"SELL","quantity":0,"product":"MIS","price":1}])",
            kOrder},  // orders are checked before the trigger against the last price
       }) {
    EXPECT_EQ(verdict(body(kind, triggers, last_price, orders)), want)
        << kind << " " << triggers << " " << last_price << " " << orders;
  }
}

TEST(GttJson, ReadsEveryFieldStrictly) {
  const auto order = [](std::string_view side, std::string_view quantity,
                        std::string_view product) {
    return body("single", "[1400]", "1500",
                fmt::format(R"([{{"side":{},"quantity":{},"product":{},"price":1}}])", side,
                            quantity, product));
  };
  struct Case {
    std::string text;
    const char* want;  // the reader's error, or "passes"
  };
  for (const auto& [text, want] : std::initializer_list<Case>{
           {order(R"("BUY")", "4294967295", R"("CNC")"), "passes"},
           {order(R"("buy")", "1", R"("CNC")"),
            "unknown variant `buy`, expected `BUY` or `SELL` at line 1 column 122"},
           {order(R"("Buy")", "1", R"("CNC")"),
            "unknown variant `Buy`, expected `BUY` or `SELL` at line 1 column 122"},
           {order(R"("SELL")", "1", R"("Cnc")"),
            "unknown variant `Cnc`, expected one of `MIS`, `NRML`, `CNC` at line 1 column 152"},
           {order(R"("SELL")", "-1", R"("CNC")"),
            "invalid value: integer `-1`, expected u32 at line 1 column 137"},
           {order(R"("SELL")", "10.5", R"("CNC")"),
            "invalid type: floating point `10.5`, expected u32 at line 1 column 139"},
           {order(R"("SELL")", R"("10")", R"("CNC")"),
            "invalid type: string \"10\", expected u32 at line 1 column 139"},
           {order(R"("SELL")", "4294967296", R"("CNC")"),
            "invalid value: integer `4294967296`, expected u32 at line 1 column 145"},
           {body("Single", "[1400]", "1500", "[]"),
            "unknown variant `Single`, expected `single` or `two-leg` at line 1 column 16"},
           {body("single", "[null]", "1500", "[]"),
            "invalid type: null, expected a Decimal type representing a fixed-point number at "
            "line 1 column 79"},
           {body("single", "[1400]", "true", "[]"),
            "invalid type: boolean `true`, expected a Decimal type representing a fixed-point "
            "number at line 1 column 98"},
           {body("single", "[1400]", R"("abc")", "[]"),
            "invalid value: string \"abc\", expected a Decimal type representing a fixed-point "
            "number at line 1 column 99"},
           {body("single", "[1400]", "1500", "[5]"),
            "invalid type: integer `5`, expected struct GttOrder at line 1 column 110"},
           {"[]", "invalid type: sequence, expected struct Gtt at line 1 column 0"},
           {"{}", "missing field `kind` at line 1 column 2"},
           {R"({"kind":"single","tradingsymbol":"INFY","last_price":1})",
            "missing field `exchange` at line 1 column 55"},
           {R"({"kind":"single","exchange":"NSE","tradingsymbol":"X","trigger_values":[],)"
            R"("last_price":1,"orders":[{"side":"BUY","product":"MIS"}]})",
            "missing field `quantity` at line 1 column 129"},
       }) {
    const auto gtt = json::decode<Gtt>(text);
    EXPECT_EQ(gtt ? "passes" : gtt.error().text(), want) << text;
  }
}

TEST(GttJson, DecimalsFromNumbersAndTextsAndOtherKeysIgnored) {
  const auto read = [](std::string_view trigger) {
    const auto text = fmt::format(
        R"({{"mode":"live","id":"7","kind":"single","exchange":"nse","tradingsymbol":" infy ",)"
        R"("trigger_values":[{}],"last_price":1400.05,"orders":[{{"side":"SELL","quantity":1,)"
        R"("product":"MIS","price":"1.40005e3","note":1}}]}})",
        trigger);
    return *json::decode<Gtt>(text);
  };
  const auto gtt = read("1400");
  EXPECT_EQ(gtt.exchange, "nse");
  EXPECT_EQ(gtt.tradingsymbol, " infy ");
  EXPECT_EQ(gtt.last_price.text(), "1400.05");
  EXPECT_EQ(gtt.orders.at(0).price.text(), "1400.05");
  for (const char* trigger : {R"("1400")", R"("1.4e3")", "1400.0", R"("1400.00")"}) {
    EXPECT_EQ(read(trigger).trigger_values, std::vector{dec("1400")}) << trigger;
  }
}

TEST(GttJson, WritesDecimalsAsTextsAndReadsBack) {
  const Gtt gtt{GttKind::TwoLeg,
                "NFO",
                "NIFTY25JANFUT",
                {dec("23000.50"), dec("24000")},
                dec("23500.05"),
                {{Side::Sell, 75, Product::Nrml, dec("22990")},
                 {Side::Sell, 75, Product::Nrml, dec("24010.5")}}};
  const auto fixed = ordered_json(gtt).dump();
  EXPECT_EQ(fixed, R"({"kind":"two-leg","exchange":"NFO","tradingsymbol":"NIFTY25JANFUT",)"
                   R"("trigger_values":["23000.50","24000"],"last_price":"23500.05","orders":[)"
                   R"({"side":"SELL","quantity":75,"product":"NRML","price":"22990"},)"
                   R"({"side":"SELL","quantity":75,"product":"NRML","price":"24010.5"}]})");
  EXPECT_EQ(nlohmann::json(gtt).dump(),
            R"({"exchange":"NFO","kind":"two-leg","last_price":"23500.05","orders":[)"
            R"({"price":"22990","product":"NRML","quantity":75,"side":"SELL"},)"
            R"({"price":"24010.5","product":"NRML","quantity":75,"side":"SELL"}],)"
            R"("tradingsymbol":"NIFTY25JANFUT","trigger_values":["23000.50","24000"]})");
  const auto back = json::decode<Gtt>(fixed);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, gtt);
  EXPECT_EQ(back->trigger_values.at(0).text(), "23000.50");
}

TEST(GttSupportCheck, KindsOfferedByEachBroker) {
  const auto single_only = [](const char* name) {
    return fmt::format("{} offers only single-trigger GTT orders in its API.", name);
  };
  struct Case {
    BrokerKind broker;
    std::optional<std::string> single;
    std::optional<std::string> two_leg;
  };
  for (const auto& [broker, single, two_leg] : std::initializer_list<Case>{
           {BrokerKind::Kite, std::nullopt, std::nullopt},
           {BrokerKind::Fyers, std::nullopt, std::nullopt},
           {BrokerKind::Groww, std::nullopt, std::nullopt},
           {BrokerKind::Dhan, std::nullopt, single_only("Dhan")},
           {BrokerKind::Upstox, std::nullopt, single_only("Upstox")},
           {BrokerKind::AngelOne, std::nullopt, single_only("Angel One")},
           {BrokerKind::Shoonya, "Shoonya (Finvasia) has no GTT orders in its API.",
            "Shoonya (Finvasia) has no GTT orders in its API."},
           {BrokerKind::Sahi, "Sahi has no GTT orders in its API.",
            "Sahi has no GTT orders in its API."},
       }) {
    EXPECT_EQ(gtt_support_check(broker, GttKind::Single), single) << broker_kind_id(broker);
    EXPECT_EQ(gtt_support_check(broker, GttKind::TwoLeg), two_leg) << broker_kind_id(broker);
  }
  int offering = 0;
  for (const auto& entry : json_enum_texts(std::type_identity<BrokerKind>{})) {
    const auto refusal = gtt_support_check(entry.value, GttKind::Single);
    if (!refusal) {
      ++offering;
    } else {
      EXPECT_EQ(*refusal,
                fmt::format("{} has no GTT orders in its API.", broker_kind_text(entry.value)));
    }
  }
  EXPECT_EQ(offering, 6);
}

TEST(RequireKnownExchange, AnyCaseOrRejectedWithTheTextAsGiven) {
  EXPECT_EQ(require_known_exchange("nse"), Exchange::NSE);
  EXPECT_EQ(require_known_exchange("Bfo"), Exchange::BFO);
  for (const auto& [text, want] : std::initializer_list<std::pair<const char*, const char*>>{
           {"NSX", "rejected by broker: unknown exchange NSX"},
           {"", "rejected by broker: unknown exchange "},
           {" NSE", "rejected by broker: unknown exchange  NSE"},
       }) {
    const auto exchange = require_known_exchange(text);
    ASSERT_FALSE(exchange) << text;
    EXPECT_EQ(exchange.error().kind, BrokerErrorKind::Rejected);
    EXPECT_EQ(exchange.error().text(), want);
  }
}

TEST(GttReply, ShapesWithSortedKeys) {
  const auto orders = std::vector{gtt_order_to_json("sell", 75, "22990.5"),
                                  gtt_order_to_json("Buy", "75", nullptr)};
  EXPECT_EQ(gtt_to_json("1042", "ACTIVE", GttKind::TwoLeg, "NFO", "NIFTY25JANFUT",
                        {23000.5, "24000"}, orders)
                .dump(),
            R"({"condition":{"exchange":"NFO","tradingsymbol":"NIFTY25JANFUT",)"
            R"("trigger_values":[23000.5,"24000"]},"id":"1042","orders":[)"
            R"({"price":"22990.5","quantity":75,"transaction_type":"SELL"},)"
            R"({"price":null,"quantity":"75","transaction_type":"BUY"}],)"
            R"("status":"active","type":"two-leg"})");
  EXPECT_EQ(gtt_to_json("", "Triggered Ü", GttKind::Single, "nse", "infy", {}, {}).dump(),
            R"({"condition":{"exchange":"nse","tradingsymbol":"infy","trigger_values":[]},)"
            R"("id":"","orders":[],"status":"triggered Ü","type":"single"})");
  EXPECT_EQ(gtt_trigger_id_json("98765").dump(), R"({"trigger_id":"98765"})");
}

}  // namespace
}  // namespace zolt::broker
