// The paper broker's hot paths: price ticks through the matcher over a book of 1,000 working
// orders, and a market order from place() to its fill.
#include <benchmark/benchmark.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <zolt/broker/market_cache.hpp>
#include <zolt/core/channel.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/paper/paper_broker.hpp>
#include <zolt/paper/paper_matcher.hpp>

namespace {

using zolt::Decimal;
using zolt::InstrumentKey;
using zolt::broker::OrderRequest;
using zolt::broker::PriceTick;
using zolt::paper::PaperBroker;
using zolt::paper::PaperReport;

constexpr std::int64_t kBatch = 1024;  // under the tick channel's capacity: the matcher never lags
constexpr int kInstruments = 100;
constexpr int kWorkingOrders = 1000;

InstrumentKey contract(int i) {
  return {zolt::Exchange::NFO, "NIFTY24DEC" + std::to_string(20000 + 50 * i) + "CE"};
}

// Reads the reports as the engine would, so that they do not pile up.
zolt::Task<void> consume(zolt::ChannelReceiver<PaperReport> reports, std::int64_t& received) {
  for (;;) {
    auto next = reports.recv();
    auto report = co_await std::move(next);
    if (!report) co_return;
    ++received;
  }
}

struct Bench {
  Bench() {
    auto [sender, receiver] = zolt::unbounded_channel<PaperReport>();
    broker = std::make_shared<PaperBroker>(cache, std::move(sender));
    auto account = broker->paper_account();
    account.capital = Decimal(1'000'000'000'000'000);
    broker->paper_set_capital(account);
    boost::asio::co_spawn(io, consume(std::move(receiver), reports), boost::asio::detached);
  }

  void run_ready() {
    io.restart();
    io.poll();
  }

  void place(OrderRequest request) {
    boost::asio::co_spawn(io, broker->place(std::move(request)), boost::asio::detached);
    run_ready();
  }

  boost::asio::io_context io;
  std::shared_ptr<zolt::broker::MarketCache> cache = zolt::broker::market_cache_new();
  std::shared_ptr<PaperBroker> broker;
  std::int64_t reports = 0;
};

OrderRequest buy(InstrumentKey key, zolt::OrderType type, std::optional<Decimal> price) {
  OrderRequest request;
  request.key = std::move(key);
  request.quantity = 75;
  request.order_type = type;
  request.price = price;
  request.tag = "bench";
  return request;
}

void BM_PaperMatcherTicks(benchmark::State& state) {
  Bench bench;
  for (int i = 0; i < kWorkingOrders; ++i) {
    // Bids far under the price: they stay working through every tick.
    bench.place(buy(contract(i % kInstruments), zolt::OrderType::Limit, Decimal(1)));
  }
  zolt::Watch<bool> stop{false};
  zolt::paper::spawn_paper_matcher(bench.broker, stop.subscribe(), bench.io.get_executor());
  bench.run_ready();
  std::vector<PriceTick> ticks;
  const auto now = zolt::PreciseTime{zolt::system_clock().now()};
  for (std::int64_t i = 0; i < kBatch; ++i) {
    ticks.push_back({contract(static_cast<int>(i % kInstruments)), Decimal(100 + i % 7), now});
  }
  for (auto _ : state) {
    for (const auto& tick : ticks) zolt::broker::publish_tick(*bench.cache, tick);
    bench.run_ready();  // the matcher handles the whole batch
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  stop.send(true);
  bench.run_ready();
  if (bench.reports != kWorkingOrders) state.SkipWithError("an order filled or was lost");
}
BENCHMARK(BM_PaperMatcherTicks);

void BM_PaperMarketOrderPlaceToFill(benchmark::State& state) {
  Bench bench;
  const auto key = contract(0);
  zolt::broker::publish_tick(*bench.cache, {key, Decimal(100), zolt::PreciseTime{}});
  const auto filled_before = bench.reports;
  for (auto _ : state) bench.place(buy(key, zolt::OrderType::Market, std::nullopt));
  // Each order reports open, complete and its fill.
  if (bench.reports - filled_before != 3 * state.iterations()) {
    state.SkipWithError("an order did not fill before place() returned");
  }
}
BENCHMARK(BM_PaperMarketOrderPlaceToFill);

}  // namespace
