#pragma once
// The engine's in-memory open positions of both modes, and the broker account of a live one.
#include <optional>
#include <string>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {

// Reads the open positions of both modes (newest update first) and installs them whole; on a
// store error "internal error: {}" and the list stays as it was.
Task<TextResult> reload_engine_positions(TraderPtr trader);

// The account that trades the strategy: its own broker account, else the live account, else
// none. On the strand.
std::optional<std::string> strategy_account(const Trader& trader, const std::string& strategy_id);

// The account of the newest placed live entry or manual order of the strategy in the contract;
// when there is none or it cannot be read, the strategy's account.
Task<std::optional<std::string>> position_account(TraderPtr trader, std::string strategy_id,
                                                  InstrumentKey contract);

}  // namespace zolt::engine
