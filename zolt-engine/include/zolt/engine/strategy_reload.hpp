#pragma once
// Installing the stored strategy set in the engine, and withdrawing what the engine still holds
// for strategies that no longer trade in the mode it was set up in.
#include <string_view>
#include <zolt/core/task.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/strategy/strategy.hpp>

namespace zolt::engine {

inline constexpr std::string_view kTrailUnitWarning =
    "\"keep % of the best profit\" trail is saved in points; it is read as a percentage, as "
    "before";

// Reads every strategy and installs the set whole, then withdraws the pending trigger entries,
// parked legs and signal approvals of strategies that no longer trade in their mode. The only
// failure is "internal error: {}" when the strategies cannot be read; the engine is then left as
// it was. A row that cannot be read does not fail the reload: the engine keeps the copy it
// already had of that strategy, if any.
Task<TextResult> engine_reload_strategies(TraderPtr trader);

// A "keep % of the best profit" trail (strategy-level or on a leg) saved in points.
bool has_lock_trail_in_points(const strategy::Strategy& strategy);

}  // namespace zolt::engine
