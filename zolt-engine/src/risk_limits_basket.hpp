#pragma once
// The basket limits of one strategy in one mode: the combined stop, the combined target and the
// profit lock over its open legs taken together.
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/store/position_rows.hpp>
#include <zolt/strategy/strategy.hpp>

namespace zolt::engine::detail {

// Checks the strategy's basket limits over its open legs among `positions` (the mode's stored
// positions) and, when one is reached, closes them all: the peak is forgotten, `basket.exit`
// audited, the strategy's baskets dropped, the legs closed and the strategy's direction set
// flat. A store error setting the direction is the run's failure.
Task<TextResult> check_basket_limits(TraderPtr trader, TradingMode mode,
                                     strategy::Strategy strategy,
                                     std::vector<store::Position> positions);

}  // namespace zolt::engine::detail
