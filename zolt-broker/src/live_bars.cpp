#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <variant>
#include <zolt/broker/live_bars.hpp>

namespace zolt::broker {

namespace {

// The bar's minute: whole seconds of the tick, floored to the minute (also before 1970).
std::int64_t minute_start(PreciseTime at) {
  const auto minute = std::chrono::floor<std::chrono::minutes>(at);
  return std::chrono::duration_cast<std::chrono::seconds>(minute.time_since_epoch()).count();
}

}  // namespace

std::shared_ptr<LiveBarStore> live_bar_store_new() { return std::make_shared<LiveBarStore>(); }

void live_bars_apply(LiveBarStore& store, const PriceTick& tick) {
  const std::int64_t start = minute_start(tick.at);
  std::unique_lock lock(store.mutex_);
  auto& ring = store.bars_[tick.key];
  if (!ring.empty() && ring.back().start == start) {
    LiveBar& bar = ring.back();
    bar.high = std::max(bar.high, tick.ltp);
    bar.low = std::min(bar.low, tick.ltp);
    bar.close = tick.ltp;
    return;
  }
  // A late tick never changes or inserts an older bar.
  if (!ring.empty() && ring.back().start > start) return;
  ring.push_back(LiveBar{tick.ltp, tick.ltp, tick.ltp, tick.ltp, start});
  if (ring.size() > kMaxLiveBars) ring.pop_front();
}

std::vector<LiveBar> live_candles_get(const LiveBarStore& store, const InstrumentKey& key) {
  std::shared_lock lock(store.mutex_);
  const auto found = store.bars_.find(key);
  if (found == store.bars_.end()) return {};
  return {found->second.begin(), found->second.end()};
}

Task<void> run_live_bars(std::shared_ptr<LiveBarStore> store, Broadcast<PriceTick>::Receiver ticks,
                         Watch<bool>::Receiver shutdown) {
  using namespace boost::asio::experimental::awaitable_operators;
  for (;;) {
    // Whichever comes first; a receive cut short by the shutdown loses no tick.
    auto next_tick = ticks.recv();
    auto stop = shutdown.changed();
    auto first = co_await (std::move(next_tick) || std::move(stop));
    if (first.index() == 1) co_return;  // the signal changed or its sender is gone
    auto& received = std::get<0>(first);
    if (received) {
      live_bars_apply(*store, *received);
    } else if (std::holds_alternative<BroadcastClosed>(received.error())) {
      co_return;
    }
    // Lagged: the missed ticks are skipped.
  }
}

void spawn_live_bars(std::shared_ptr<LiveBarStore> store, const Broadcast<PriceTick>& ticks,
                     Watch<bool>::Receiver shutdown, boost::asio::any_io_executor executor) {
  boost::asio::co_spawn(executor,
                        run_live_bars(std::move(store), ticks.subscribe(), std::move(shutdown)),
                        boost::asio::detached);
}

}  // namespace zolt::broker
