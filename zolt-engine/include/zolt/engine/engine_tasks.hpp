#pragma once
// The engine's long-running tasks: the alert intake with one queue and one worker per strategy,
// the order-update intake, the tick loop, the one-second tick, the live-order catch-up and the
// 20-second clock duties. Each runs on the engine's strand and ends when the shutdown signal
// turns true or its sender is gone; an input being handled is finished first.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
#include <zolt/broker/broker_order.hpp>
#include <zolt/broker/price_tick.hpp>
#include <zolt/core/channel.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/queued_signal.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {

inline constexpr std::size_t kAlertQueueCapacity = 256;
inline constexpr std::size_t kStrategyQueueCapacity = 32;
inline constexpr std::chrono::seconds kStaleSignalAfter{60};
inline constexpr std::chrono::seconds kClockDutyPeriod{20};
inline constexpr std::chrono::seconds kEngineTickPeriod{1};
inline constexpr std::string_view kEngineBusy = "engine busy";

// Two texts the engine ignores.
struct OrderMarker {
  std::string first;
  std::string second;
};
// Shown to the user as a warning.
struct OrderFeedNotice {
  std::string text;
};
// What the paper broker and the live order feeds send the engine.
using OrderUpdate = std::variant<broker::BrokerOrder, OrderMarker, OrderFeedNotice>;

// The alert queue every signal source sends to without waiting.
std::pair<BoundedSender<QueuedSignal>, ChannelReceiver<QueuedSignal>> alert_queue();

// The stale note of a signal received at `received_at` and handled at `now`: none up to 60 s of
// waiting, otherwise "it waited {}s behind earlier alerts; the price has moved" with the whole
// seconds.
std::optional<std::string> stale_note(UtcTime received_at, UtcTime now);

// The end of one spawned task.
class JoinHandle {
 public:
  // Spawns `task` on `strand`; an exception that ends it is logged as "engine task failed".
  static JoinHandle spawn(Trader::Strand strand, Task<void> task, std::string_view name);

  bool finished() const;
  // Completes once the task has ended.
  Task<void> join() const;

 private:
  explicit JoinHandle(std::shared_ptr<Watch<bool>> done) : done_(std::move(done)) {}
  std::shared_ptr<Watch<bool>> done_;
};

// Spawns the six tasks in this order (the tick loop subscribes to the market cache's ticks
// before it is spawned) and returns their join handles in the same order, without waiting.
std::vector<JoinHandle> spawn_engine_tasks(TraderPtr trader, ChannelReceiver<QueuedSignal> alerts,
                                           ChannelReceiver<OrderUpdate> order_updates,
                                           Watch<bool>::Receiver shutdown);

// One pass of the one-second tick at `now`: the executors' step, the basket legs, the deferred
// signals, the broker stop-loss retries, the kill sweep, the owed exits and the closing-auction
// exits, each awaited before the next.
Task<void> engine_tick(TraderPtr trader, UtcTime now);

// One pass of the clock duties at `now`: the day roll, which ends the pass when it fails, then
// the later duties (`run_clock_duties`) when set.
Task<TextResult> engine_clock_duties(TraderPtr trader, UtcTime now);

// The handling of one price tick: the daily risk check when the price-tick duties are due (at
// most once a second), then the later tick handling (`on_price_tick`) when set. On the strand.
Task<void> engine_price_tick(TraderPtr trader, broker::PriceTick tick);

}  // namespace zolt::engine
