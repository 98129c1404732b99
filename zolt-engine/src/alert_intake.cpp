#include <fmt/format.h>

#include <unordered_map>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/store/alerts.hpp>

#include "engine_loops.hpp"
#include "shutdown_race.hpp"

namespace zolt::engine {
namespace {

Task<void> strategy_worker(TraderPtr trader, ChannelReceiver<QueuedSignal> queue,
                           Watch<bool>::Receiver shutdown) {
  ShutdownRace race(std::move(shutdown));
  for (;;) {
    auto receive = [&queue] { return queue.recv(); };
    auto next = race.next(receive);
    auto received = co_await std::move(next);
    if (!received || !*received) co_return;
    QueuedSignal signal = std::move(**received);

    auto lock = strategy_lock(*trader, signal.strategy_id);
    auto held = co_await lock->lock();
    auto note = stale_note(signal.received_at, trader->clock.now());
    if (trader->hooks.handle_queued_signal) {
      auto handling =
          trader->hooks.handle_queued_signal(trader, std::move(signal), std::move(note));
      co_await std::move(handling);
    }
  }
}

// Refuses a signal whose strategy already has a full queue.
Task<void> refuse_busy(TraderPtr trader, std::int64_t alert_id) {
  auto update = store::update_alert_status(trader->store, alert_id, store::AlertStatus::Rejected,
                                           std::string(kEngineBusy), 0);
  co_await std::move(update);  // a failure changes nothing here
  publish_notice(*trader, NoticeLevel::Warning,
                 fmt::format("Alert #{} not traded: engine busy ({} alerts of this strategy are "
                             "already waiting).",
                             alert_id, kStrategyQueueCapacity));
  publish(*trader, AlertProcessed{alert_id});
}

}  // namespace

Task<void> alert_intake(TraderPtr trader, ChannelReceiver<QueuedSignal> alerts,
                        Watch<bool>::Receiver shutdown) {
  std::unordered_map<std::string, BoundedSender<QueuedSignal>> queues;
  ShutdownRace race(shutdown);
  for (;;) {
    auto receive = [&alerts] { return alerts.recv(); };
    auto next = race.next(receive);
    auto received = co_await std::move(next);
    if (!received || !*received) co_return;
    QueuedSignal signal = std::move(**received);
    const std::int64_t alert_id = signal.alert_id;

    if (auto queue = queues.find(signal.strategy_id); queue != queues.end()) {
      auto sent = queue->second.try_send(std::move(signal));
      if (sent) continue;
      if (sent.error().reason == SendError::Full) {
        auto refusal = refuse_busy(trader, alert_id);
        co_await std::move(refusal);
        continue;
      }
      signal = std::move(sent.error().value);  // its worker ended: start a new one
    }
    auto [sender, receiver] = bounded_channel<QueuedSignal>(kStrategyQueueCapacity);
    const std::string strategy_id = signal.strategy_id;
    auto worker = strategy_worker(trader, std::move(receiver), shutdown);
    JoinHandle::spawn(trader->strand, std::move(worker), "strategy worker");
    static_cast<void>(sender.try_send(std::move(signal)));  // a new queue has room
    queues.insert_or_assign(strategy_id, std::move(sender));
  }
}

std::pair<BoundedSender<QueuedSignal>, ChannelReceiver<QueuedSignal>> alert_queue() {
  return bounded_channel<QueuedSignal>(kAlertQueueCapacity);
}

std::optional<std::string> stale_note(UtcTime received_at, UtcTime now) {
  const auto waited = now - received_at;
  if (waited <= kStaleSignalAfter) return std::nullopt;
  const auto seconds = std::chrono::floor<std::chrono::seconds>(waited).count();
  return fmt::format("it waited {}s behind earlier alerts; the price has moved", seconds);
}

}  // namespace zolt::engine
