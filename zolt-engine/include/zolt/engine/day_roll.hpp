#pragma once
// The day roll at the IST date change: closes the books of earlier trading days and brings the
// engine's positions in line again.
#include <expected>
#include <string>
#include <string_view>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {

inline constexpr std::string_view kDayOrdersExpired =
    "day orders from earlier sessions marked expired";

// When `now` falls on an IST date other than the remembered one: remembers it (at once, so that
// one caller per date rolls), empties the once-a-day duties, writes the perf settings of earlier
// days, cleans up earlier positions, cancels the paper orders and expires the stored day orders
// of earlier days (not on DELTA), and reloads the engine's positions. True when this call rolled,
// false on the remembered day; "internal error: ..." on a store failure, after which the date is
// forgotten again so that the next call retries the roll (every step can run twice).
Task<std::expected<bool, std::string>> day_roll(TraderPtr trader, UtcTime now);

// The start of every clock-duties pass: the day roll, and after a roll to a new date the day's
// kill set and per-day exit records (held exits, position notes) emptied.
Task<TextResult> clock_duties_day_roll(TraderPtr trader, UtcTime now);

}  // namespace zolt::engine
