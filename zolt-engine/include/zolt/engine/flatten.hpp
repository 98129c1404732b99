#pragma once
// Closing a group of open positions at once, with one sentence for what did not go out.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/exit_request.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/store/order_rows.hpp>

namespace zolt::engine {

// The number of positions closing, or the summary sentence of ExitSummary.
using ExitSummaryResult = std::expected<std::uint32_t, std::string>;

// The position exit of the engine's exit path for one open position; a failure saying it is not
// available in this build when no exit path is installed. On the strand.
Task<ExitOutcome> exit_open_position(TraderPtr trader, ExitRequest request, OpenPosition position,
                                     store::IntentPurpose purpose);

// Removes the strategy's open baskets of the mode. On the strand.
void drop_strategy_baskets(Trader& trader, TradingMode mode, const std::string& strategy_id);

// Sends an exit for each position in turn, whatever happened to the ones before, and sums up.
Task<ExitSummaryResult> exit_positions_summary(ExitRequest request, TraderPtr trader,
                                               std::vector<OpenPosition> positions,
                                               store::IntentPurpose purpose);

// The exit request of a flatten: the user's for the purpose `manual`, a signal's otherwise.
ExitRequest flatten_exit_request(store::IntentPurpose purpose);

// Drops the strategy's baskets of the mode, then closes every open position of the strategy in
// that mode (never the other mode's).
Task<ExitSummaryResult> flatten_positions(TraderPtr trader, TradingMode mode,
                                          std::string strategy_id, store::IntentPurpose purpose);

}  // namespace zolt::engine
