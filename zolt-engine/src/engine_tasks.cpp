#include <zolt/broker/market_cache.hpp>
#include <zolt/core/interval.hpp>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/log/log.hpp>

#include "engine_loops.hpp"
#include "shutdown_race.hpp"

namespace zolt::engine {
namespace {

Task<void> order_update_loop(TraderPtr trader, ChannelReceiver<OrderUpdate> updates,
                             Watch<bool>::Receiver shutdown) {
  ShutdownRace race(std::move(shutdown));
  for (;;) {
    auto receive = [&updates] { return updates.recv(); };
    auto next = race.next(receive);
    auto received = co_await std::move(next);
    if (!received) co_return;
    if (!*received) break;  // closed: only the shutdown signal is left to wait for
    if (auto* report = std::get_if<broker::BrokerOrder>(&**received)) {
      if (!trader->hooks.apply_order_report_locked) continue;
      auto applying = trader->hooks.apply_order_report_locked(trader, std::move(*report));
      auto applied = co_await std::move(applying);
      if (!applied) {
        log::error(kTraderLogTarget, "could not apply order update",
                   log::kv("error", applied.error()));
      }
    } else if (auto* notice = std::get_if<OrderFeedNotice>(&**received)) {
      publish_notice(*trader, NoticeLevel::Warning, std::move(notice->text));
    }
  }
  auto waiting = race.ended();
  co_await std::move(waiting);
}

Task<void> tick_loop(TraderPtr trader, Broadcast<broker::PriceTick>::Receiver ticks,
                     Watch<bool>::Receiver shutdown) {
  ShutdownRace race(std::move(shutdown));
  for (;;) {
    auto receive = [&ticks] { return ticks.recv(); };
    auto next = race.next(receive);
    auto received = co_await std::move(next);
    if (!received) co_return;
    if (!*received) {
      if (std::holds_alternative<BroadcastClosed>(received->error())) co_return;
      continue;  // fell behind: go on with the oldest tick still held
    }
    auto handling = engine_price_tick(trader, std::move(**received));
    co_await std::move(handling);
  }
}

// Runs `pass` at every tick of a burst interval of `period`, the first at once.
template <class Pass>
Task<void> interval_loop(TraderPtr trader, Milliseconds period, Watch<bool>::Receiver shutdown,
                         Pass pass) {
  ShutdownRace race(std::move(shutdown));
  BurstInterval interval(trader->clock, period);
  for (;;) {
    auto tick = [&interval] { return interval.tick(); };
    auto next = race.next(tick);
    auto due = co_await std::move(next);
    if (!due) co_return;
    auto run = pass(trader, trader->clock.now());
    co_await std::move(run);
  }
}

Task<void> run_clock_duties_logged(TraderPtr trader, UtcTime now) {
  auto duties = engine_clock_duties(trader, now);
  auto done = co_await std::move(duties);
  if (!done)
    log::error(kTraderLogTarget, "engine clock duties failed", log::kv("error", done.error()));
}

Task<void> catch_up(TraderPtr trader) {
  if (!trader->hooks.catch_up_live_orders) co_return;
  auto catching_up = trader->hooks.catch_up_live_orders(trader);
  co_await std::move(catching_up);
}

}  // namespace

std::vector<JoinHandle> spawn_engine_tasks(TraderPtr trader, ChannelReceiver<QueuedSignal> alerts,
                                           ChannelReceiver<OrderUpdate> order_updates,
                                           Watch<bool>::Receiver shutdown) {
  const auto strand = trader->strand;
  std::vector<JoinHandle> handles;
  handles.push_back(
      JoinHandle::spawn(strand, alert_intake(trader, std::move(alerts), shutdown), "alert intake"));
  handles.push_back(JoinHandle::spawn(
      strand, order_update_loop(trader, std::move(order_updates), shutdown), "order updates"));
  auto ticks = trader->market_cache->ticks().subscribe();
  handles.push_back(
      JoinHandle::spawn(strand, tick_loop(trader, std::move(ticks), shutdown), "tick loop"));
  handles.push_back(JoinHandle::spawn(
      strand, interval_loop(trader, kEngineTickPeriod, shutdown, &engine_tick), "engine tick"));
  handles.push_back(JoinHandle::spawn(strand, catch_up(trader), "live-order catch-up"));
  handles.push_back(JoinHandle::spawn(
      strand, interval_loop(trader, kClockDutyPeriod, shutdown, &run_clock_duties_logged),
      "clock duties"));
  return handles;
}

}  // namespace zolt::engine
