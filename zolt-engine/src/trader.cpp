#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <zolt/core/unicode_space.hpp>
#include <zolt/engine/order_tag.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {
namespace {

std::uint64_t sub_second_nanos(UtcTime now) {
  const auto since_second = now.time_since_epoch() % std::chrono::seconds{1};
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_second).count());
}

std::string freeze_key(std::string_view underlying) {
  std::string key(trim_unicode_space(underlying));
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

std::optional<std::string> account_to_look_up(const BrokerRegistry& registry,
                                              const std::optional<std::string>& account) {
  return account ? account : registry.live_account;
}

}  // namespace

Trader::Trader(boost::asio::any_io_executor executor, Clock& clock_, store::Store store_,
               std::shared_ptr<broker::MarketCache> market_cache_,
               std::shared_ptr<MarketCalendar> calendar_,
               std::shared_ptr<broker::OrderApi> paper_broker_, TradingSettings settings_)
    : strand(boost::asio::make_strand(std::move(executor))),
      clock(clock_),
      store(std::move(store_)),
      market_cache(std::move(market_cache_)),
      calendar(std::move(calendar_)),
      paper_broker(std::move(paper_broker_)),
      sequence(sub_second_nanos(clock_.now())),
      paper_limiter(broker::rate_limiter_new(1000 / kPaperOrderSpacing.count(), clock_)),
      order_rate_limiter(broker::rate_limiter_new(settings_.orders_per_second, clock_)),
      settings(std::move(settings_)) {}

TraderPtr engine_new(boost::asio::any_io_executor executor, Clock& clock, store::Store store,
                     std::shared_ptr<broker::MarketCache> market_cache,
                     std::shared_ptr<MarketCalendar> calendar,
                     std::shared_ptr<broker::OrderApi> paper_broker, TradingSettings settings) {
  return std::make_shared<Trader>(std::move(executor), clock, std::move(store),
                                  std::move(market_cache), std::move(calendar),
                                  std::move(paper_broker), std::move(settings));
}

std::string internal_error(const store::StoreError& error) {
  return "internal error: " + error.text();
}

void publish(Trader& trader, EngineEvent event) { trader.events.send(std::move(event)); }

void publish_notice(Trader& trader, NoticeLevel level, std::string message) {
  publish(trader, Notice{level, std::move(message)});
}

std::optional<std::string> engine_live_account(const Trader& trader) {
  return trader.brokers.live_account;
}

bool has_live_broker(const Trader& trader) { return !trader.brokers.brokers.empty(); }

std::string default_broker_name(const Trader& trader) { return trader.brokers.default_broker; }

std::vector<std::string> connected_account_ids(const Trader& trader) {
  std::vector<std::string> ids;
  ids.reserve(trader.brokers.brokers.size());
  for (const auto& entry : trader.brokers.brokers) ids.push_back(entry.first);
  return ids;  // the map keeps them in ascending order
}

std::string broker_name_for_account(const Trader& trader,
                                    const std::optional<std::string>& account) {
  const auto& registry = trader.brokers;
  if (const auto id = account_to_look_up(registry, account)) {
    if (const auto found = registry.broker_names.find(*id); found != registry.broker_names.end()) {
      return found->second;
    }
  }
  return registry.default_broker;
}

std::expected<std::shared_ptr<broker::OrderApi>, std::string> engine_broker_for_account(
    const Trader& trader, const std::optional<std::string>& account) {
  const auto& registry = trader.brokers;
  const auto id = account_to_look_up(registry, account);
  if (!id) return std::unexpected(std::string(kNoLiveBroker));
  if (const auto found = registry.brokers.find(*id); found != registry.brokers.end()) {
    return found->second;
  }
  return std::unexpected(fmt::format(fmt::runtime(kNoLiveBrokerForAccount), *id));
}

void register_live_broker(Trader& trader, std::string account_id,
                          std::shared_ptr<broker::OrderApi> api) {
  auto& registry = trader.brokers;
  if (!registry.live_account) registry.live_account = account_id;
  registry.brokers.insert_or_assign(std::move(account_id), std::move(api));
}

void set_default_broker(Trader& trader, std::string broker_key) {
  trader.brokers.default_broker = std::move(broker_key);
}

std::optional<strategy::Strategy> engine_strategy(const Trader& trader, const std::string& id) {
  const auto found = trader.strategies.find(id);
  if (found == trader.strategies.end()) return std::nullopt;
  return found->second;
}

TradingSettings engine_trading_settings(const Trader& trader) { return trader.settings; }

std::vector<OpenPosition> engine_positions_snapshot(const Trader& trader) {
  return trader.positions;
}

std::optional<std::uint32_t> freeze_limit_for(const Trader& trader, std::string_view underlying) {
  const auto found = trader.freeze_limits.find(freeze_key(underlying));
  if (found == trader.freeze_limits.end()) return std::nullopt;
  return found->second;
}

void engine_set_freeze_limits(Trader& trader,
                              const std::vector<std::pair<std::string, std::uint32_t>>& limits) {
  std::unordered_map<std::string, std::uint32_t> fresh;
  fresh.reserve(limits.size());
  for (const auto& [name, quantity] : limits) fresh.insert_or_assign(freeze_key(name), quantity);
  trader.freeze_limits.swap(fresh);
}

OrderRateStats order_rate_per_second(const Trader& trader) {
  const auto& limiter = *trader.order_rate_limiter;
  const auto stats = broker::rate_limiter_stats(limiter);
  const auto spacing = std::max<std::int64_t>(limiter.spacing().count(), 1);
  return {stats.waiting_now, stats.queued_total, stats.longest_wait_ms,
          1e9f / static_cast<float>(spacing)};
}

Task<void> await_order_rate_limit(TraderPtr trader, TradingMode mode) {
  auto take_limiter = [mode](Trader& engine) {
    return mode == TradingMode::Paper ? engine.paper_limiter : engine.order_rate_limiter;
  };
  auto limiter = co_await engine_call(trader, std::move(take_limiter));
  co_await broker::rate_limiter_acquire(std::move(limiter));
}

void replace_order_rate_limiter(Trader& trader, std::uint32_t per_second) {
  trader.order_rate_limiter = broker::rate_limiter_new(per_second, trader.clock);
}

std::shared_ptr<AsyncMutex> strategy_lock(Trader& trader, const std::string& strategy_id) {
  auto& lock = trader.strategy_locks[strategy_id];
  if (!lock) lock = std::make_shared<AsyncMutex>();
  return lock;
}

std::uint64_t next_sequence(Trader& trader) { return trader.sequence.fetch_add(1); }

std::string next_order_tag(Trader& trader) {
  return make_order_tag(trader.clock.now(), next_sequence(trader));
}

}  // namespace zolt::engine
