#include <mutex>
#include <shared_mutex>
#include <zolt/broker/market_cache.hpp>

namespace zolt::broker {

// What trade-print inference needs of the current quote, copied out under its read lock.
struct MarketCache::BookTop {
  std::uint64_t volume = 0;
  std::optional<Decimal> bid;
  std::optional<Decimal> ask;
  std::uint64_t total_buy_quantity = 0;
  std::uint64_t total_sell_quantity = 0;
};

MarketCache::MarketCache(Clock& clock) : clock_(clock) {}

// Receivers see the channels closed once the cache is gone.
MarketCache::~MarketCache() {
  ticks_.close();
  prints_.close();
}

TradePrintReceiver MarketCache::subscribe_prints() const {
  return TradePrintReceiver(prints_.subscribe(), print_presence_);
}

std::optional<MarketCache::BookTop> MarketCache::book_top(const InstrumentKey& key) const {
  std::shared_lock lock(quotes_mutex_);
  const auto found = quotes_.find(key);
  if (found == quotes_.end()) return std::nullopt;
  const Quote& quote = found->second;
  BookTop top{quote.volume, std::nullopt, std::nullopt, quote.total_buy_quantity,
              quote.total_sell_quantity};
  if (!quote.bids.empty()) top.bid = quote.bids.front().price;
  if (!quote.asks.empty()) top.ask = quote.asks.front().price;
  return top;
}

void MarketCache::infer_print(const PriceTick& tick, const BookTop& top) {
  std::lock_guard lock(flow_mutex_);
  const auto previous = flow_.find(tick.key);
  bool buy = false;
  if (previous != flow_.end()) {
    const FlowState& state = previous->second;
    buy = state.buy;
    if (top.volume > state.volume) {
      // Classified against the book as it stood at the previous tick.
      if (state.ask && tick.ltp >= *state.ask) {
        buy = true;
      } else if (state.bid && tick.ltp <= *state.bid) {
        buy = false;
      } else if (tick.ltp != state.ltp) {
        buy = tick.ltp > state.ltp;
      }
      prints_.send(TradePrint{tick.key, tick.ltp, top.volume - state.volume, top.total_buy_quantity,
                              top.total_sell_quantity, tick.at, buy});
    }
  }
  flow_.insert_or_assign(tick.key, FlowState{top.volume, tick.ltp, top.bid, top.ask, buy});
}

std::shared_ptr<MarketCache> market_cache_new(Clock& clock) {
  return std::make_shared<MarketCache>(clock);
}

void publish_tick(MarketCache& cache, PriceTick tick) {
  {
    std::unique_lock lock(cache.last_prices_mutex_);
    cache.last_prices_.insert_or_assign(tick.key, LastPrice{tick.ltp, tick.at, false});
  }
  cache.last_tick_ms_.store(cache.clock_.now_ms(), std::memory_order_relaxed);
  cache.tick_count_.fetch_add(1, std::memory_order_relaxed);
  if (cache.has_print_receivers()) {
    if (const auto top = cache.book_top(tick.key)) cache.infer_print(tick, *top);
  }
  cache.ticks_.send(std::move(tick));
}

std::optional<LastPrice> ltp_cache_get(const MarketCache& cache, const InstrumentKey& key) {
  std::shared_lock lock(cache.last_prices_mutex_);
  const auto found = cache.last_prices_.find(key);
  if (found == cache.last_prices_.end()) return std::nullopt;
  return found->second;
}

void ltp_cache_put(MarketCache& cache, const InstrumentKey& key, Decimal ltp, PreciseTime at) {
  std::unique_lock lock(cache.last_prices_mutex_);
  cache.last_prices_.try_emplace(key, LastPrice{ltp, at, true});
}

std::optional<Decimal> fresh_ltp(const MarketCache& cache, const InstrumentKey& key,
                                 std::chrono::nanoseconds max_age) {
  const auto last = ltp_cache_get(cache, key);
  if (!last || last->seeded) return std::nullopt;
  const PreciseTime now = cache.clock_.now();
  // A time in the future counts as the longest possible age.
  if (last->at > now || now - last->at > max_age) return std::nullopt;
  if (last->ltp.sign() <= 0) return std::nullopt;
  return last->ltp;
}

std::optional<std::uint64_t> oi_cache_get(const MarketCache& cache, const InstrumentKey& key) {
  std::shared_lock lock(cache.oi_mutex_);
  const auto found = cache.oi_.find(key);
  if (found == cache.oi_.end()) return std::nullopt;
  return found->second;
}

void oi_cache_put(MarketCache& cache, const InstrumentKey& key, std::uint64_t oi) {
  std::unique_lock lock(cache.oi_mutex_);
  cache.oi_.insert_or_assign(key, oi);
}

std::optional<Quote> quote_cache_get(const MarketCache& cache, const InstrumentKey& key) {
  std::shared_lock lock(cache.quotes_mutex_);
  const auto found = cache.quotes_.find(key);
  if (found == cache.quotes_.end()) return std::nullopt;
  return found->second;
}

void quote_cache_put(MarketCache& cache, const InstrumentKey& key, Quote quote) {
  Quote replaced;  // destroyed after the lock is released
  {
    std::unique_lock lock(cache.quotes_mutex_);
    auto [slot, inserted] = cache.quotes_.try_emplace(key);
    replaced = std::exchange(slot->second, std::move(quote));
  }
}

}  // namespace zolt::broker
