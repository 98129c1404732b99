#include <gtest/gtest.h>

#include <zolt/broker/broker_order.hpp>
#include <zolt/broker/broker_position.hpp>
#include <zolt/broker/candle.hpp>
#include <zolt/broker/funds.hpp>
#include <zolt/broker/holding.hpp>
#include <zolt/broker/instrument.hpp>
#include <zolt/broker/order_request.hpp>
#include <zolt/broker/quote.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/rfc3339.hpp>

namespace zolt::broker {
namespace {

using nlohmann::ordered_json;
using namespace std::chrono;

Decimal dec(const char* text) { return *Decimal::parse(text); }

const InstrumentKey kNiftyFut{Exchange::NFO, "NIFTY24JANFUT"};

TEST(OrderRequestJson, WritesItsMembersInOrderAndReadsThemBack) {
  const OrderRequest request{kNiftyFut,     Side::Sell,    50,
                             OrderType::Sl, Product::Nrml, dec("21500.50"),
                             dec("21510"),  Validity::Ioc, "intent-9"};
  const auto written = ordered_json(request).dump();
  EXPECT_EQ(written, R"({"key":{"exchange":"NFO","tradingsymbol":"NIFTY24JANFUT"},"side":"SELL",)"
                     R"("quantity":50,"orderType":"SL","product":"NRML","price":"21500.50",)"
                     R"("triggerPrice":"21510","validity":"IOC","tag":"intent-9"})");
  EXPECT_EQ(json::decode<OrderRequest>(written), request);

  auto market = request;
  market.order_type = OrderType::Market;
  market.price.reset();
  market.trigger_price.reset();
  EXPECT_EQ(json::decode<OrderRequest>(ordered_json(market).dump()), market);
  EXPECT_EQ(json::decode<OrderRequest>(R"({"key":["NSE","INFY"],"side":"BUY"})").error().text(),
            "missing field `quantity` at line 1 column 35");
}

TEST(BrokerOrderJson, WritesItsMembersInOrderWithNullsAndTimes) {
  BrokerOrder order;
  order.order_id = "2401150001";
  order.key = kNiftyFut;
  order.quantity = 50;
  order.filled_quantity = 25;
  order.average_price = dec("21500.25");
  order.order_type = OrderType::Limit;
  order.price = dec("21500");
  order.status = OrderStatus::TriggerPending;
  order.placed_at = *parse_rfc3339("2024-01-15T03:45:00Z");
  order.updated_at = *parse_rfc3339("2024-01-15T03:45:01.250Z");
  EXPECT_EQ(ordered_json(order).dump(),
            R"({"orderId":"2401150001","mode":"live","tag":null,)"
            R"("key":{"exchange":"NFO","tradingsymbol":"NIFTY24JANFUT"},"side":"BUY",)"
            R"("quantity":50,"filledQuantity":25,"averagePrice":"21500.25","orderType":"LIMIT",)"
            R"("product":"MIS","price":"21500","triggerPrice":null,"status":"trigger_pending",)"
            R"("statusMessage":null,"placedAt":"2024-01-15T03:45:00Z",)"
            R"("updatedAt":"2024-01-15T03:45:01.250Z"})");
}

TEST(AccountRecordsJson, PositionsHoldingsAndFundsWriteTheirMembersInOrder) {
  const BrokerPosition position{TradingMode::Paper, kNiftyFut,     Product::Nrml, -50,
                                dec("21500.5"),     dec("-120.75")};
  EXPECT_EQ(
      ordered_json(position).dump(),
      R"({"mode":"paper","key":{"exchange":"NFO","tradingsymbol":"NIFTY24JANFUT"},)"
      R"("product":"NRML","netQuantity":-50,"averagePrice":"21500.5","realisedPnl":"-120.75"})");

  const Holding holding{{Exchange::NSE, "INFY"}, std::nullopt, 10,         2, dec("1400"),
                        dec("1500.5"),           dec("1490"),  dec("1005")};
  EXPECT_EQ(ordered_json(holding).dump(),
            R"({"key":{"exchange":"NSE","tradingsymbol":"INFY"},"isin":null,"quantity":10,)"
            R"("t1Quantity":2,"averagePrice":"1400","lastPrice":"1500.5","closePrice":"1490",)"
            R"("pnl":"1005"})");

  Funds funds;
  funds.equity = {true,       dec("1000"), dec("900"), dec("950"),
                  dec("100"), dec("60"),   dec("40"),  dec("5")};
  const auto written = ordered_json(funds);
  EXPECT_EQ(written["equity"].dump(),
            R"({"enabled":true,"net":"1000","cash":"900","liveBalance":"950","used":"100",)"
            R"("span":"60","exposure":"40","optionPremium":"5"})");
  EXPECT_EQ(written["commodity"]["enabled"], false);
}

TEST(InstrumentJson, NativeLeftOutWhenAbsentAndReadBack) {
  Instrument option{{Exchange::NFO, "NIFTY24JAN21500CE"},
                    43521,
                    "NIFTY",
                    InstrumentKind::Ce,
                    2024y / January / 25,
                    dec("21500"),
                    50,
                    dec("0.05"),
                    std::nullopt};
  const auto written = ordered_json(option).dump();
  EXPECT_EQ(written,
            R"({"key":{"exchange":"NFO","tradingsymbol":"NIFTY24JAN21500CE"},"brokerToken":43521,)"
            R"("name":"NIFTY","kind":"CE","expiry":"2024-01-25","strike":"21500","lotSize":50,)"
            R"("tickSize":"0.05"})");
  EXPECT_EQ(json::decode<Instrument>(written), option);
  option.native = R"({"segment":"NSE_FO"})";
  option.expiry.reset();
  EXPECT_EQ(json::decode<Instrument>(ordered_json(option).dump()), option);
  EXPECT_FALSE(
      json::decode<Instrument>(R"({"key":["NSE","X"],"brokerToken":1,"name":"X","kind":"EQ",)"
                               R"("expiry":"2024-02-30","lotSize":1,"tickSize":"0.05"})")
          .has_value());
}

TEST(CandleAndQuoteJson, WriteTheirMembersInOrder) {
  EXPECT_EQ(ordered_json(Candle{1705290300, 100, 101, 99.5, 100.5, 1200, std::nullopt}).dump(),
            R"({"time":1705290300,"open":100.0,"high":101.0,"low":99.5,"close":100.5,)"
            R"("volume":1200.0})");
  EXPECT_EQ(ordered_json(Candle{60, 1, 1, 1, 1, 0, 5000}).dump(),
            R"({"time":60,"open":1.0,"high":1.0,"low":1.0,"close":1.0,"volume":0.0,"oi":5000.0})");

  Quote quote;
  quote.volume = 1000;
  quote.bids = {{dec("99.95"), 10, 2}};
  quote.at = *parse_rfc3339_precise("2024-01-15T03:45:00.000000001Z");
  const auto written = ordered_json(quote);
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"open", "high", "low", "close", "volume",
                                            "averagePrice", "totalBuyQuantity", "totalSellQuantity",
                                            "bids", "asks", "at"}));
  EXPECT_EQ(written["bids"].dump(), R"([{"price":"99.95","quantity":10,"orders":2}])");
  EXPECT_EQ(written["at"], "2024-01-15T03:45:00.000000001Z");
}

}  // namespace
}  // namespace zolt::broker
