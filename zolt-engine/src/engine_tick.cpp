#include <fmt/format.h>

#include <array>
#include <vector>
#include <zolt/engine/engine_tasks.hpp>

namespace zolt::engine {
namespace {

Task<void> run_duty(TickDuty duty, TraderPtr trader, UtcTime now) {
  if (!duty) co_return;
  auto pass = duty(std::move(trader), now);
  co_await std::move(pass);
}

// Places or changes the broker stop-loss of every position that still needs it; a failure is
// told once and the key dropped, a stop that could not be worked on now is tried next pass.
Task<void> retry_broker_stops(TraderPtr trader) {
  if (!trader->hooks.exit_after_delay) co_return;
  const std::vector<PositionKey> keys(trader->broker_stop_retries.begin(),
                                      trader->broker_stop_retries.end());
  for (const PositionKey& key : keys) {
    auto routine = trader->hooks.exit_after_delay(trader, key, Milliseconds{0}, true);
    auto answer = co_await std::move(routine);
    if (answer.error) {
      publish_notice(
          *trader, NoticeLevel::Error,
          fmt::format("{}: could not place or update the broker stop-loss for {}: {}",
                      trading_mode_text(key.mode), key.instrument().text(), *answer.error));
      trader->broker_stop_retries.erase(key);
    } else if (answer.settled) {
      trader->broker_stop_retries.erase(key);
    }
  }
}

}  // namespace

Task<void> engine_tick(TraderPtr trader, UtcTime now) {
  const EngineHooks& hooks = trader->hooks;
  const std::array before_stops{&hooks.step_executors, &hooks.basket_legs, &hooks.deferred_signals};
  const std::array after_stops{&hooks.kill_sweep, &hooks.owed_exits, &hooks.closing_auction_exits};
  for (const TickDuty* duty : before_stops) {
    auto pass = run_duty(*duty, trader, now);
    co_await std::move(pass);
  }
  auto stops = retry_broker_stops(trader);
  co_await std::move(stops);
  for (const TickDuty* duty : after_stops) {
    auto pass = run_duty(*duty, trader, now);
    co_await std::move(pass);
  }
}

}  // namespace zolt::engine
