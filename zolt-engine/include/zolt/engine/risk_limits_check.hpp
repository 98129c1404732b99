#pragma once
// The daily limits at work: each run works out today's P&L of every strategy and of the account
// in both modes and acts on the basket limits, the strategies' loss limits and the account's
// loss limit and profit target.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {

inline constexpr std::string_view kLossCheckFailed = "loss check failed";
inline constexpr std::string_view kKillSwitchIncomplete = "kill switch incomplete";
// The price-tick duties run at most this often.
inline constexpr std::chrono::seconds kTickDutyGap{1};

// One run at `now`: for paper, then live, every stored strategy's basket limits (a basket exit
// of all its open legs) and loss limit (its kill switch), then the account's loss limit and
// profit target (the mode's global kill switch) over every position of the mode; each kill
// switch at most once per IST day. "internal error: ..." when the store fails or a stored figure
// cannot be read; what was done before stays done, and new entries are blocked (a warning notice)
// until a later run succeeds (an info notice).
Task<TextResult> check_daily_risk_limits(TraderPtr trader, UtcTime now);

// Why new entries must wait while the last run could not check the limits, or nothing. On the
// strand.
std::optional<std::string> risk_entry_block(const Trader& trader);

// The one-second throttle of the price-tick duties: true (and the duties' stamp moved to now)
// when they last ran at least a second ago or never. On the strand.
bool price_tick_duties_due(Trader& trader);

// The daily risk check as a price-tick duty: a failure is logged ("loss check failed").
Task<void> daily_risk_tick_duty(TraderPtr trader, UtcTime now);

}  // namespace zolt::engine
