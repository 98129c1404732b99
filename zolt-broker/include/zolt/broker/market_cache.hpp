#pragma once
// The one in-memory store of live market data: last prices, open interest and quotes per
// instrument, with the price-tick channel that fans every published tick out and the trade-print
// channel of trades inferred from ticks and quotes. Nothing is ever removed or persisted.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <zolt/broker/price_tick.hpp>
#include <zolt/broker/quote.hpp>
#include <zolt/broker/trade_print.hpp>
#include <zolt/core/broadcast.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

inline constexpr std::size_t kPriceTickCapacity = 4096;
inline constexpr std::size_t kTradePrintCapacity = 8192;

struct LastPrice {
  Decimal ltp;
  PreciseTime at;
  bool seeded = false;  // a reference price from a signal, not a feed price

  friend bool operator==(const LastPrice&, const LastPrice&) = default;
};

// A receiver of trade prints. Prints are inferred only while at least one of these (or a copy)
// exists, which keeps the quote look-up off the feeds' hot path otherwise.
class TradePrintReceiver {
 public:
  Task<BroadcastResult<TradePrint>> recv() { return receiver_.recv(); }

 private:
  friend class MarketCache;
  TradePrintReceiver(Broadcast<TradePrint>::Receiver receiver, std::shared_ptr<const int> presence)
      : receiver_(std::move(receiver)), presence_(std::move(presence)) {}

  Broadcast<TradePrint>::Receiver receiver_;
  std::shared_ptr<const int> presence_;  // counted by the cache
};

// Every operation may be called from any thread. Shared by reference counting with every
// holder; the channels close when the cache is dropped.
class MarketCache {
 public:
  explicit MarketCache(Clock& clock);
  MarketCache(const MarketCache&) = delete;
  MarketCache& operator=(const MarketCache&) = delete;
  ~MarketCache();

  // The price-tick channel's sending end: subscribe() to receive the ticks published from now on.
  const Broadcast<PriceTick>& ticks() const { return ticks_; }
  TradePrintReceiver subscribe_prints() const;

  // Wall-clock UTC milliseconds of the latest publish_tick; 0 before the first.
  std::int64_t last_tick_ms() const { return last_tick_ms_.load(std::memory_order_relaxed); }
  std::uint64_t tick_count() const { return tick_count_.load(std::memory_order_relaxed); }

 private:
  struct FlowState {
    std::uint64_t volume = 0;
    Decimal ltp;
    std::optional<Decimal> bid;
    std::optional<Decimal> ask;
    bool buy = false;
  };
  struct BookTop;

  friend void publish_tick(MarketCache& cache, PriceTick tick);
  friend std::optional<LastPrice> ltp_cache_get(const MarketCache& cache, const InstrumentKey& key);
  friend void ltp_cache_put(MarketCache& cache, const InstrumentKey& key, Decimal ltp,
                            PreciseTime at);
  friend std::optional<Decimal> fresh_ltp(const MarketCache& cache, const InstrumentKey& key,
                                          std::chrono::nanoseconds max_age);
  friend std::optional<std::uint64_t> oi_cache_get(const MarketCache& cache,
                                                   const InstrumentKey& key);
  friend void oi_cache_put(MarketCache& cache, const InstrumentKey& key, std::uint64_t oi);
  friend std::optional<Quote> quote_cache_get(const MarketCache& cache, const InstrumentKey& key);
  friend void quote_cache_put(MarketCache& cache, const InstrumentKey& key, Quote quote);

  bool has_print_receivers() const { return print_presence_.use_count() > 1; }
  std::optional<BookTop> book_top(const InstrumentKey& key) const;
  void infer_print(const PriceTick& tick, const BookTop& top);

  Clock& clock_;
  Broadcast<PriceTick> ticks_{kPriceTickCapacity};
  Broadcast<TradePrint> prints_{kTradePrintCapacity};
  std::shared_ptr<const int> print_presence_ = std::make_shared<const int>(0);

  mutable std::shared_mutex last_prices_mutex_;
  std::unordered_map<InstrumentKey, LastPrice> last_prices_;
  mutable std::shared_mutex oi_mutex_;
  std::unordered_map<InstrumentKey, std::uint64_t> oi_;
  mutable std::shared_mutex quotes_mutex_;
  std::unordered_map<InstrumentKey, Quote> quotes_;
  std::mutex flow_mutex_;
  std::unordered_map<InstrumentKey, FlowState> flow_;

  std::atomic<std::int64_t> last_tick_ms_{0};
  std::atomic<std::uint64_t> tick_count_{0};
};

// An empty cache whose times come from `clock`, which must outlive it.
std::shared_ptr<MarketCache> market_cache_new(Clock& clock = system_clock());

// Stores the price (unconditionally, even an older one; it clears `seeded`), counts the tick,
// infers a trade print while anyone receives prints, and sends the tick on the price-tick
// channel (dropped when nobody receives).
void publish_tick(MarketCache& cache, PriceTick tick);
std::optional<LastPrice> ltp_cache_get(const MarketCache& cache, const InstrumentKey& key);
// Seeds a reference price only when the key has no entry at all.
void ltp_cache_put(MarketCache& cache, const InstrumentKey& key, Decimal ltp, PreciseTime at);
// The last price when it is a feed price, above zero and not older than max_age (an age equal
// to it passes; a time in the future never does).
std::optional<Decimal> fresh_ltp(const MarketCache& cache, const InstrumentKey& key,
                                 std::chrono::nanoseconds max_age);
std::optional<std::uint64_t> oi_cache_get(const MarketCache& cache, const InstrumentKey& key);
void oi_cache_put(MarketCache& cache, const InstrumentKey& key, std::uint64_t oi);
// A full copy, depth lists included.
std::optional<Quote> quote_cache_get(const MarketCache& cache, const InstrumentKey& key);
void quote_cache_put(MarketCache& cache, const InstrumentKey& key, Quote quote);

}  // namespace zolt::broker
