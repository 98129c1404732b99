// Strict decoding of a webhook alert body (about 1 KB) into a typed record: the receiver's path
// for every alert.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <zolt/core/json_decimal.hpp>
#include <zolt/core/json_reader.hpp>

namespace {

using zolt::Decimal;
namespace json = zolt::json;

enum class Action { Buy, Sell, Exit };
constexpr auto json_enum_texts(std::type_identity<Action>) {
  return std::array{json::EnumText{Action::Buy, "buy"}, json::EnumText{Action::Sell, "sell"},
                    json::EnumText{Action::Exit, "exit"}};
}

struct Bar {
  Decimal open, high, low, close;
  std::uint64_t volume;
};

json::JsonResult<Bar> decode_json(json::Node v, std::type_identity<Bar>) {
  auto r = v.object("struct Bar");
  if (!r) return std::unexpected(r.error());
  auto open = r->required<Decimal>("open");
  auto high = r->required<Decimal>("high");
  auto low = r->required<Decimal>("low");
  auto close = r->required<Decimal>("close");
  auto volume = r->required<std::uint64_t>("volume");
  return r->finish([&] { return Bar{*open, *high, *low, *close, *volume}; });
}

struct Alert {
  std::string key, strategy, symbol, exchange, ticker, interval, message, order_id, comment;
  Action action;
  Decimal price, stop_loss, target;
  std::uint32_t quantity, lots;
  std::int64_t time;
  bool test;
  Bar bar;
  std::vector<std::string> tags;
  std::optional<std::string> note;
};

json::JsonResult<Alert> decode_json(json::Node v, std::type_identity<Alert>) {
  auto r = v.object("struct Alert");
  if (!r) return std::unexpected(r.error());
  auto key = r->required<std::string>("key");
  auto strategy = r->required<std::string>("strategy");
  auto symbol = r->required<std::string>("symbol");
  auto exchange = r->required<std::string>("exchange");
  auto ticker = r->required<std::string>("ticker");
  auto interval = r->required<std::string>("interval");
  auto message = r->required<std::string>("message");
  auto order_id = r->required<std::string>("orderId");
  auto comment = r->with_default<std::string>("comment", "");
  auto action = r->required<Action>("action");
  auto price = r->required<Decimal>("price");
  auto stop_loss = r->required<Decimal>("stopLoss");
  auto target = r->required<Decimal>("target");
  auto quantity = r->required<std::uint32_t>("quantity");
  auto lots = r->with_default<std::uint32_t>("lots", 1);
  auto time = r->required<std::int64_t>("time");
  auto test = r->with_default<bool>("test", false);
  auto bar = r->required<Bar>("bar");
  auto tags = r->required<std::vector<std::string>>("tags");
  auto note = r->optional<std::string>("note");
  return r->finish([&] {
    return Alert{*key,      *strategy, *symbol, *exchange, *ticker,    *interval, *message,
                 *order_id, *comment,  *action, *price,    *stop_loss, *target,   *quantity,
                 *lots,     *time,     *test,   *bar,      *tags,      *note};
  });
}

constexpr std::string_view kAlert = R"({
  "key": "a8f3c2e1d4b5a6978877665544332211",
  "strategy": "nifty-orb-15m",
  "action": "buy",
  "symbol": "NIFTY",
  "exchange": "NSE",
  "ticker": "NSE:NIFTY1!",
  "interval": "15",
  "price": 24567.85,
  "stopLoss": "24480.00",
  "target": "24710.50",
  "quantity": 75,
  "lots": 1,
  "time": 1733212800000,
  "test": false,
  "orderId": "long-entry-2024-12-03-0915",
  "message": "BUY NIFTY breakout above opening range high; volume confirmation on 15m close",
  "comment": "Opening range breakout: long entry",
  "bar": {"open": 24512.3, "high": 24590.0, "low": 24498.15, "close": 24567.85,
          "volume": 1834500},
  "tags": ["orb", "breakout", "intraday", "nifty", "15m"],
  "note": "placed by the alert on the 15 minute chart; trail the stop after the first target",
  "plotColor": "#26a69a",
  "strategyVersion": "3.2.1"
})";

void BM_JsonDecodeAlert(benchmark::State& state) {
  for (auto _ : state) {
    auto alert = json::decode<Alert>(kAlert);
    if (!alert) state.SkipWithError(alert.error().text().c_str());
    benchmark::DoNotOptimize(alert);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kAlert.size()));
}
BENCHMARK(BM_JsonDecodeAlert);

}  // namespace
