#pragma once
// One-minute bars built from the live ticks of the market cache, the latest 400 per instrument,
// so charts and minute checks have today's bars without a broker's history.
#include <boost/asio/any_io_executor.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>
#include <zolt/broker/price_tick.hpp>
#include <zolt/core/broadcast.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/core/watch.hpp>

namespace zolt::broker {

inline constexpr std::size_t kMaxLiveBars = 400;

struct LiveBar {
  Decimal open;
  Decimal high;
  Decimal low;
  Decimal close;
  std::int64_t start = 0;  // Unix seconds of the bar's first second, a multiple of 60

  friend bool operator==(const LiveBar&, const LiveBar&) = default;
};

// One writer (the live-bar task), many readers.
class LiveBarStore {
 public:
  LiveBarStore() = default;
  LiveBarStore(const LiveBarStore&) = delete;
  LiveBarStore& operator=(const LiveBarStore&) = delete;

 private:
  friend void live_bars_apply(LiveBarStore& store, const PriceTick& tick);
  friend std::vector<LiveBar> live_candles_get(const LiveBarStore& store, const InstrumentKey& key);

  mutable std::shared_mutex mutex_;
  std::unordered_map<InstrumentKey, std::deque<LiveBar>> bars_;  // oldest first
};

std::shared_ptr<LiveBarStore> live_bar_store_new();

// Subscribes to `ticks` at once (earlier ticks are never seen) and starts run_live_bars on
// `executor`. The task ends when `shutdown` changes or closes, or the tick channel closes.
void spawn_live_bars(std::shared_ptr<LiveBarStore> store, const Broadcast<PriceTick>& ticks,
                     Watch<bool>::Receiver shutdown, boost::asio::any_io_executor executor);
// The bar-building loop; ticks missed after a lag are skipped.
Task<void> run_live_bars(std::shared_ptr<LiveBarStore> store, Broadcast<PriceTick>::Receiver ticks,
                         Watch<bool>::Receiver shutdown);
// Folds one tick into its minute's bar. A tick older than the newest bar's minute is ignored.
void live_bars_apply(LiveBarStore& store, const PriceTick& tick);
// A copy of the key's bars, oldest first; empty when it never ticked.
std::vector<LiveBar> live_candles_get(const LiveBarStore& store, const InstrumentKey& key);

}  // namespace zolt::broker
