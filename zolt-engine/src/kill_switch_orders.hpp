#pragma once
// The order half of a kill switch trip: the engine's own working orders in scope are cancelled
// at every account of the mode, and what cannot be cancelled is listed.
#include <string>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine::detail {

// Live only: the failures for working orders in scope at accounts that are not connected.
Task<std::vector<std::string>> unconnected_orders(TraderPtr trader, std::string scope);

// Cancels the engine's own working orders in scope at each account of the mode (the paper
// broker in paper mode, every connected account in live mode), one account after another; gives
// the failures.
Task<std::vector<std::string>> cancel_own_orders(TraderPtr trader, TradingMode mode,
                                                 std::string scope);

// Live only: catches the store up with each connected account's order book; a failure is only
// logged.
Task<void> settle_live_order_books(TraderPtr trader);

}  // namespace zolt::engine::detail
