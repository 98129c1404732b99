#pragma once
// The arithmetic of a net position, in one place, so that the paper broker, the engine and the
// store get the same numbers. Exact decimal arithmetic; nothing is rounded to a tick or to places.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <zolt/broker/broker_position.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

enum class FillError {
  ZeroQuantity,  // a fill of no units would divide by zero on a flat position
  OutOfRange,    // a quantity or amount beyond the integer or decimal range
};
std::string_view fill_error_text(FillError error);

// Applies a fill to the net quantity, average price and realised P&L. A fill that reduces, closes
// or reverses the position realises (price - average) on the closed part; a reversal opens the
// rest at the fill price as written, a close leaves an average of 0. A fill that opens or adds
// averages in by weighted_price. On an error the position is left as it was.
std::expected<void, FillError> position_apply_fill(BrokerPosition& position, Side side,
                                                   std::uint32_t quantity, const Decimal& price);

// The units of a position of `net_quantity` that a fill of `quantity` on `side` closes: 0 when the
// fill opens or adds.
std::uint64_t closed_quantity(std::int64_t net_quantity, Side side, std::uint32_t quantity);

// The average of two prices weighted by their quantities. Sums and products are exact; the
// quotient is carried to full precision, rounded half-even and stripped of trailing zeros.
// Nothing when the quantities add up to 0 or an amount leaves the decimal range.
std::optional<Decimal> weighted_price(const Decimal& first, const Decimal& first_quantity,
                                      const Decimal& second, const Decimal& second_quantity);

// (price - average) x signed quantity: a short gains when the price falls. Like the decimal
// operators, it throws std::overflow_error beyond the decimal range.
Decimal position_unrealised_pnl(const BrokerPosition& position, const Decimal& price);
// Realised plus unrealised at the price.
Decimal position_total_pnl(const BrokerPosition& position, const Decimal& price);

}  // namespace zolt::broker
