#pragma once
// The engine: one shared object holding everything the trading engine knows at run time, and the
// accessors of its broker registry, strategies, positions, settings, freeze limits, order-rate
// limiters and per-strategy locks.
//
// All of it lives on one strand. Every engine coroutine runs on `Trader::strand`, and code from
// elsewhere reaches the engine through `engine_call` (or by spawning onto the strand), so the
// tables below need no mutexes: the plain accessors here must be called on the strand. Only the
// members marked "any thread" (the atomics and the shared objects that keep their own locks) may
// be touched from elsewhere. The async locks (per strategy, per position, the report lock, the
// entry lock) are first-come-first-served and may be held across waits.
#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include <zolt/broker/market_cache.hpp>
#include <zolt/broker/order_api.hpp>
#include <zolt/broker/rate_limiter.hpp>
#include <zolt/core/async_mutex.hpp>
#include <zolt/core/broadcast.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/engine_event.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/engine_records.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/engine/position_key.hpp>
#include <zolt/engine/trading_settings.hpp>
#include <zolt/store/position_rows.hpp>
#include <zolt/store/store.hpp>
#include <zolt/strategy/strategy.hpp>

namespace zolt::engine {

inline constexpr std::string_view kTraderLogTarget = "zolt_engine::trader";
inline constexpr std::string_view kDefaultBrokerKey = "kite";
inline constexpr std::chrono::milliseconds kPaperOrderSpacing{20};  // 50 paper calls a second
inline constexpr std::string_view kNoLiveBroker = "No live broker is connected.";
// With the account id.
inline constexpr std::string_view kNoLiveBrokerForAccount =
    "No live broker is connected for account {}.";

// One stored position row with a non-zero net quantity, kept whole as the store returned it.
using OpenPosition = store::Position;

// The connected live accounts and the broker that serves market data.
struct BrokerRegistry {
  std::string default_broker{kDefaultBrokerKey};  // instrument look-ups use it by default
  std::optional<std::string> live_account;
  std::map<std::string, std::shared_ptr<broker::OrderApi>> brokers;  // by account id
  std::map<std::string, std::string> broker_names;                   // account id -> broker key
};

// The day's kill switches in memory: (mode, scope) -> tripped by the user; and the resets of
// each (mode, scope) since the engine started (absent counts as 0), by which a trip notices a
// reset that happened while it ran.
struct KillState {
  std::unordered_map<ModeScope, bool> kill_set;
  std::unordered_map<ModeScope, std::uint64_t> reset_counts;
};

struct Trader : std::enable_shared_from_this<Trader> {
  using Strand = boost::asio::strand<boost::asio::any_io_executor>;

  // Builds the fields as engine_new describes; use engine_new.
  Trader(boost::asio::any_io_executor executor, Clock& clock, store::Store store,
         std::shared_ptr<broker::MarketCache> market_cache,
         std::shared_ptr<MarketCalendar> calendar, std::shared_ptr<broker::OrderApi> paper_broker,
         TradingSettings settings);
  Trader(const Trader&) = delete;
  Trader& operator=(const Trader&) = delete;

  // Any thread.
  Strand strand;
  Clock& clock;
  store::Store store;
  std::shared_ptr<broker::MarketCache> market_cache;
  std::shared_ptr<MarketCalendar> calendar;
  std::shared_ptr<broker::OrderApi> paper_broker;
  Broadcast<EngineEvent> events{kEngineEventCapacity};  // publishers ignore the outcome
  std::atomic<std::uint64_t> sequence;                  // unique numbers: tokens, tags, ids
  std::atomic<bool> live_enabled{false};                // the live switch

  // On the strand, from here on.
  EngineHooks hooks;
  std::shared_ptr<broker::RateLimiter> paper_limiter;
  std::shared_ptr<broker::RateLimiter> order_rate_limiter;  // replaced whole
  BrokerRegistry brokers;
  TradingSettings settings;
  std::vector<OpenPosition> positions;  // both modes, in the store's order
  std::unordered_map<std::string, strategy::Strategy> strategies;
  std::unordered_map<std::string, std::shared_ptr<AsyncMutex>> strategy_locks;
  std::unordered_map<std::string, std::uint32_t> freeze_limits;  // by upper-case underlying

  // Async locks.
  AsyncMutex report_lock;  // held while one order report is recorded
  AsyncMutex entry_lock;   // opening live entries, from the pre-trade checks to the intent
  std::unordered_map<PositionKey, std::shared_ptr<AsyncMutex>> position_locks;

  // Positions and their exits.
  std::unordered_map<PositionKey, SteadyTime> exit_started;
  std::unordered_map<PositionKey, std::uint64_t> claims;
  std::unordered_map<PositionKey, std::uint32_t> exits_in_flight;
  std::unordered_map<PositionKey, SteadyTime> exit_failure_notices;
  std::unordered_map<PositionKey, std::vector<TrackedOrder>> tracked_orders;
  std::unordered_set<PositionKey> stops_in_doubt;
  std::unordered_map<PositionKey, StopLookup> stop_lookups;
  std::unordered_map<PositionKey, HeldExit> held_exits;
  std::unordered_map<PositionKey, OwedExit> owed_exits;
  std::unordered_map<PositionKey, SteadyTime> positions_being_closed;
  std::unordered_set<PositionKey> rejected_broker_stops;
  std::unordered_set<PositionKey> broker_stop_retries;
  std::unordered_map<PositionKey, std::uint32_t> exit_rejection_counts;
  std::unordered_map<PositionKey, PositionNote> position_notes;
  std::unordered_map<std::string, StopOrderMark> stop_order_marks;
  std::unordered_map<std::string, StopOrderRecord> stop_order_records;
  std::unordered_map<std::string, SteadyTime> recent_cancels;  // by broker order id
  std::unordered_map<std::string, ChaseEntry> chase_orders;    // by broker order id
  ChaseSettings chase_settings;

  // Signals.
  std::unordered_map<std::string, std::uint64_t> signal_counts;
  std::vector<DeferredSignal> deferred_signals;
  std::unordered_map<ModeScope, LastEntrySignal> last_entry_signals;
  std::set<TradingMode> semi_auto;
  std::vector<ApprovalEntry> approvals;
  std::vector<PendingEntry> pending_entries;
  std::unordered_map<std::string, SteadyTime> pending_entry_marks;
  std::unordered_map<std::string, SteadyTime> range_breakouts;
  std::unordered_set<std::string> trail_warned;
  std::vector<RecentOrder> recent_orders;

  // Baskets and executors.
  std::vector<Basket> baskets;
  std::vector<ParkedLeg> parked_legs;
  std::unordered_map<PositionKey, std::uint32_t> basket_fills;  // leg template index
  std::unordered_set<PositionKey> leg_fallback_noted;
  std::vector<ExecutorEntry> executors;
  std::vector<ExecutorSlice> executor_slices;

  // Clock duties, risk and the kill switch.
  DayDuties day;  // the day roll's remembered IST date and today's once-a-day duties
  std::optional<SteadyTime> tick_duty_stamp;    // the price-tick duties run at most once a second
  std::optional<SteadyTime> signal_duty_stamp;  // the per-second signal duty
  // The last daily risk check's error while it cannot check the limits; blocks new entries.
  std::optional<std::string> risk_check_failure;
  std::unordered_map<std::string, SteadyTime> signal_duty_marks;
  std::optional<SteadyTime> last_kill_sweep;
  std::int64_t closing_auction_mark = 0;
  std::unordered_map<PositionKey, Decimal> closing_auction_levels;
  KillState kill;
  std::unordered_map<ModeScope, Decimal> mtm_peaks;  // (mode, strategy id) -> best basket P&L
  std::unordered_map<std::string, std::string> report_marks;  // used while a report is applied
};

// The first strong handle to a new engine. The order-rate limiter spaces live calls one second
// divided by the settings' orders per second (0 and 1 give one second); the paper limiter 20 ms.
// `clock` and the executor must outlive it.
TraderPtr engine_new(boost::asio::any_io_executor executor, Clock& clock, store::Store store,
                     std::shared_ptr<broker::MarketCache> market_cache,
                     std::shared_ptr<MarketCalendar> calendar,
                     std::shared_ptr<broker::OrderApi> paper_broker, TradingSettings settings);

namespace detail {
template <class T>
struct TaskValue {
  using type = T;
  static constexpr bool is_task = false;
};
template <class T, class Executor>
struct TaskValue<boost::asio::awaitable<T, Executor>> {
  using type = T;
  static constexpr bool is_task = true;
};
}  // namespace detail

template <class Work>
using EngineCallValue = typename detail::TaskValue<std::invoke_result_t<Work&, Trader&>>::type;

// Runs `work(trader)` on the engine's strand and gives back its result (the awaited result when
// it returns a Task); the caller resumes on its own executor. Name the callable before awaiting.
template <class Work>
Task<EngineCallValue<Work>> engine_call(TraderPtr trader, Work work) {
  using Returned = detail::TaskValue<std::invoke_result_t<Work&, Trader&>>;
  using Value = EngineCallValue<Work>;
  auto strand = trader->strand;
  if constexpr (std::is_void_v<Value>) {
    auto run = [trader, work = std::move(work)]() mutable -> Task<void> {
      if constexpr (Returned::is_task) {
        co_await work(*trader);
      } else {
        work(*trader);
      }
    };
    auto spawned = boost::asio::co_spawn(strand, std::move(run), boost::asio::use_awaitable);
    co_await std::move(spawned);
  } else {
    // Spawning needs a result it can default-construct.
    auto run = [trader, work = std::move(work)]() mutable -> Task<std::optional<Value>> {
      if constexpr (Returned::is_task) {
        co_return co_await work(*trader);
      } else {
        co_return work(*trader);
      }
    };
    auto spawned = boost::asio::co_spawn(strand, std::move(run), boost::asio::use_awaitable);
    auto result = co_await std::move(spawned);
    co_return std::move(*result);
  }
}

// "internal error: {}" with the store error's text: how the engine reports a store failure.
std::string internal_error(const store::StoreError& error);

// Publishes on the event broadcast; lost when nobody listens.
void publish(Trader& trader, EngineEvent event);
void publish_notice(Trader& trader, NoticeLevel level, std::string message);

// Broker registry.
std::optional<std::string> engine_live_account(const Trader& trader);
bool has_live_broker(const Trader& trader);
std::string default_broker_name(const Trader& trader);
std::vector<std::string> connected_account_ids(const Trader& trader);  // ascending
// The account's broker key; without an account, the live account's; the default key when
// neither is known.
std::string broker_name_for_account(const Trader& trader,
                                    const std::optional<std::string>& account);
// kNoLiveBroker without an account and a live account; kNoLiveBrokerForAccount (filled) when
// the account is not connected.
std::expected<std::shared_ptr<broker::OrderApi>, std::string> engine_broker_for_account(
    const Trader& trader, const std::optional<std::string>& account);
// Stores the account's order-routing handle (replacing an earlier one) and makes it the live
// account when there is none yet.
void register_live_broker(Trader& trader, std::string account_id,
                          std::shared_ptr<broker::OrderApi> api);
// The broker whose session serves market data.
void set_default_broker(Trader& trader, std::string broker_key);

// Copies.
std::optional<strategy::Strategy> engine_strategy(const Trader& trader, const std::string& id);
TradingSettings engine_trading_settings(const Trader& trader);
std::vector<OpenPosition> engine_positions_snapshot(const Trader& trader);

// Freeze quantities by underlying name: trimmed of Unicode white space, ASCII letters upper-cased.
std::optional<std::uint32_t> freeze_limit_for(const Trader& trader, std::string_view underlying);
// Replaces the whole map; of two names that differ only in case the later one wins.
void engine_set_freeze_limits(Trader& trader,
                              const std::vector<std::pair<std::string, std::uint32_t>>& limits);

// The order-rate limiter's counters and its rate (per second, as a float).
struct OrderRateStats {
  std::uint64_t waiting_now = 0;
  std::uint64_t queued_total = 0;
  std::uint64_t longest_wait_ms = 0;
  float per_second = 0;
};
OrderRateStats order_rate_per_second(const Trader& trader);
// Returns when the caller may make one order-routing call of the mode. A live caller keeps the
// limiter it started waiting on even when the limiter is replaced meanwhile.
Task<void> await_order_rate_limit(TraderPtr trader, TradingMode mode);
// Installs a fresh order-rate limiter of `per_second` calls a second.
void replace_order_rate_limiter(Trader& trader, std::uint32_t per_second);

// The strategy's lock, created on first use and never removed. Holding it serialises all signal
// handling of the strategy.
std::shared_ptr<AsyncMutex> strategy_lock(Trader& trader, const std::string& strategy_id);

// The next number of the sequence counter (the value before the increment). Any thread.
std::uint64_t next_sequence(Trader& trader);
// A fresh order tag from the engine clock's time and the sequence counter. Any thread.
std::string next_order_tag(Trader& trader);

}  // namespace zolt::engine
