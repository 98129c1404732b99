#pragma once
// The kill switch: ends trading for the rest of the IST day in one mode, for the whole mode
// (scope "global") or for one strategy, and closes out what is in scope.
#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/store/audit.hpp>

namespace zolt::engine {

inline constexpr std::string_view kKillSwitchTripped = "kill switch tripped";
inline constexpr std::string_view kKillSwitchFetchFailed = "kill switch: could not fetch orders";
// How long the catch-up with each live account's order book may take after the cancels.
inline constexpr std::chrono::seconds kKillSwitchBookLimit{3};

// In one pass: records the day's kill, arms the kill set (unless a reset ran meanwhile),
// audits, tells the front end, stops the executors and drops the baskets in scope, cancels the
// engine's own working orders at every account of the mode and squares off the positions in
// scope. Success, or one sentence listing every action that failed; a kill that cannot be
// recorded is the first failure, and the rest of the trip still runs. A trip by the user (actor
// `user`) squares off as the user's.
Task<std::expected<void, std::string>> trip_kill_switch(TraderPtr trader, store::AuditActor actor,
                                                        TradingMode mode, std::string scope,
                                                        std::string reason);

// Whether the kill set holds the mode's global kill or the strategy's. On the strand.
bool kill_switch_on(const Trader& trader, TradingMode mode, std::string_view strategy_id);

// Puts (mode, scope) in the kill set, or marks an existing entry as the user's when `by_user`;
// a mark is never cleared here. On the strand.
void arm_kill(Trader& trader, TradingMode mode, std::string scope, bool by_user);

}  // namespace zolt::engine
