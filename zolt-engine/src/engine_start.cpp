#include <utility>
#include <zolt/core/ist.hpp>
#include <zolt/engine/day_roll.hpp>
#include <zolt/engine/engine_positions.hpp>
#include <zolt/engine/engine_start.hpp>
#include <zolt/engine/engine_start_restore.hpp>
#include <zolt/engine/holidays.hpp>
#include <zolt/engine/kill_switch.hpp>
#include <zolt/engine/strategy_reload.hpp>
#include <zolt/store/orders.hpp>
#include <zolt/store/risk_days.hpp>

namespace zolt::engine {
namespace {

Task<TextResult> load_calendar(TraderPtr trader) {
  auto seeded = co_await seed_market_holidays(trader->store);
  if (!seeded) co_return std::unexpected(internal_error(seeded.error()));
  auto loaded = co_await engine_reload_holidays(trader->store, trader->calendar);
  if (!loaded) co_return std::unexpected(internal_error(loaded.error()));
  co_return TextResult();
}

Task<store::StoreResult<std::vector<store::OpenIntentRow>>> working_intents(TraderPtr trader,
                                                                            TradingMode mode) {
  const UtcTime since = ist_midnight(ist_date(trader->clock.now()));
  co_return co_await store::open_intents(trader->store, mode, std::nullopt, since);
}

// The exit orders of today that the engine's own exits sent and that are still working.
Task<TextResult> restore_tracked_exits(TraderPtr trader) {
  for (const TradingMode mode : {TradingMode::Paper, TradingMode::Live}) {
    auto intents = co_await working_intents(trader, mode);
    if (!intents) co_return std::unexpected(internal_error(intents.error()));
    if (intents->empty()) continue;
    std::vector<std::string> ids;
    for (const store::OpenIntentRow& row : *intents) ids.push_back(row.intent.id);
    auto exits = co_await exit_intent_ids(trader->store, std::move(ids));
    if (!exits) co_return std::unexpected(internal_error(exits.error()));
    track_working_exits(*trader, *intents, *exits);
  }
  co_return TextResult();
}

Task<TextResult> restore_stops_in_doubt(TraderPtr trader) {
  for (const TradingMode mode : {TradingMode::Paper, TradingMode::Live}) {
    auto intents = co_await working_intents(trader, mode);
    if (!intents) co_return std::unexpected(internal_error(intents.error()));
    register_stops_in_doubt(*trader, *intents);
  }
  co_return TextResult();
}

// Today's kills again, each remembered as the user's when the user tripped it.
Task<TextResult> restore_kills(TraderPtr trader) {
  auto kills = co_await store::load_day_kills(trader->store, ist_date(trader->clock.now()));
  if (!kills) co_return std::unexpected(internal_error(kills.error()));
  for (store::DayKillScope& kill : *kills) {
    arm_kill(*trader, kill.mode, std::move(kill.scope), kill.by_user);
  }
  co_return TextResult();
}

Task<TextResult> start_on_strand(TraderPtr trader) {
  auto strategies = co_await engine_reload_strategies(trader);
  if (!strategies) co_return strategies;
  auto calendar = co_await load_calendar(trader);
  if (!calendar) co_return calendar;
  auto rolled = co_await day_roll(trader, trader->clock.now());
  if (!rolled) co_return std::unexpected(std::move(rolled.error()));
  auto positions = co_await reload_engine_positions(trader);
  if (!positions) co_return positions;
  auto exits = co_await restore_tracked_exits(trader);
  if (!exits) co_return exits;
  auto stops = co_await restore_stops_in_doubt(trader);
  if (!stops) co_return stops;
  if (trader->hooks.load_parked_legs) {
    auto parked = trader->hooks.load_parked_legs(trader);
    co_await std::move(parked);
  }
  co_return co_await restore_kills(trader);
}

}  // namespace

Task<TextResult> engine_start(TraderPtr trader) {
  auto work = [](Trader& on_strand) { return start_on_strand(on_strand.shared_from_this()); };
  auto call = engine_call(std::move(trader), std::move(work));
  co_return co_await std::move(call);
}

}  // namespace zolt::engine
