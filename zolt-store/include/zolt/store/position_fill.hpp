#pragma once
// Applying one fill to a position: net quantity, average price, realised P&L, and the round
// trip's entry, exit, opening and closing.
#include <cstdint>
#include <expected>
#include <zolt/broker/net_position.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/position_rows.hpp>

namespace zolt::store {

using broker::FillError;

// Applies a fill of `quantity` units at `price`, executed at `at`, to `position`: the net position
// by position_apply_fill, and the round trip's entry, exit, opening and closing around it. The
// exit price is a weighted_price of the closing fills. On an error the position is left as it was.
// Nothing is written to the database, and updated_at is the caller's to set.
std::expected<void, FillError> position_row_apply_fill(Position& position, Side side,
                                                       std::uint32_t quantity, Decimal price,
                                                       UtcTime at);

}  // namespace zolt::store
