#pragma once
// What the engine start-up restores from the working order intents of today: the exit orders
// its own exits sent, and the broker stop-losses whose placement was never confirmed.
#include <set>
#include <string>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/order_rows.hpp>
#include <zolt/store/store.hpp>

namespace zolt::engine {

// The position an intent was sent for; the empty strategy id when it has none.
PositionKey intent_position_key(const store::OrderIntent& intent);

// Those of the ids that the engine's own exits sent (recorded in `exit_intent`), in one query.
Task<store::StoreResult<std::set<std::string>>> exit_intent_ids(store::Store store,
                                                                std::vector<std::string> ids);

// Tracks each intent whose id is among `exit_ids` under its position, unless that position
// already tracks an order of that id; an intent not yet placed is marked so. On the strand.
void track_working_exits(Trader& trader, const std::vector<store::OpenIntentRow>& intents,
                         const std::set<std::string>& exit_ids);

// Registers the position of each sent broker stop-loss (SL or SL_M, purpose stop_loss) that has
// no broker order id as in doubt, with a stop record not yet looked up. On the strand.
void register_stops_in_doubt(Trader& trader, const std::vector<store::OpenIntentRow>& intents);

}  // namespace zolt::engine
