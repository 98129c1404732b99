// Market-cache tick ingest, alone and fanned out on the price-tick channel to 8 receivers.
#include <benchmark/benchmark.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <string>
#include <vector>
#include <zolt/broker/market_cache.hpp>

namespace {

using zolt::broker::MarketCache;
using zolt::broker::PriceTick;

constexpr std::int64_t kBatch = 1024;  // under the channel's capacity: no receiver lags

std::vector<PriceTick> sample_ticks() {
  std::vector<PriceTick> ticks;
  const auto now = zolt::PreciseTime{zolt::system_clock().now()};
  for (std::int64_t i = 0; i < kBatch; ++i) {
    ticks.push_back(
        {{zolt::Exchange::NFO, "NIFTY24JAN" + std::to_string(20000 + 50 * (i % 200)) + "CE"},
         zolt::Decimal(100 + i % 7),
         now});
  }
  return ticks;
}

// Counts what a receiver gets until the channel closes.
zolt::Task<void> drain(zolt::Broadcast<PriceTick>::Receiver receiver, std::int64_t& received) {
  for (;;) {
    auto next = receiver.recv();
    auto tick = co_await std::move(next);
    if (!tick && std::holds_alternative<zolt::BroadcastClosed>(tick.error())) co_return;
    ++received;
  }
}

void publish_batch(MarketCache& cache, const std::vector<PriceTick>& ticks) {
  for (const auto& tick : ticks) zolt::broker::publish_tick(cache, tick);
}

void BM_TickIngest(benchmark::State& state) {
  auto cache = zolt::broker::market_cache_new();
  const auto ticks = sample_ticks();
  for (auto _ : state) publish_batch(*cache, ticks);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TickIngest);

void BM_TickFanOutToReceivers(benchmark::State& state) {
  boost::asio::io_context io;
  auto cache = zolt::broker::market_cache_new();
  std::vector<std::int64_t> received(static_cast<std::size_t>(state.range(0)), 0);
  for (auto& count : received) {
    boost::asio::co_spawn(io, drain(cache->ticks().subscribe(), count), boost::asio::detached);
  }
  io.poll();
  const auto ticks = sample_ticks();
  for (auto _ : state) {
    publish_batch(*cache, ticks);
    io.restart();
    io.poll();  // every receiver reads the whole batch
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  cache.reset();
  io.restart();
  io.poll();
  if (received.front() != state.iterations() * kBatch) state.SkipWithError("a receiver lagged");
}
BENCHMARK(BM_TickFanOutToReceivers)->Arg(8);

}  // namespace
