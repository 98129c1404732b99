#pragma once
// Booking fills into paper positions by the shared net-position rule.
#include <cstdint>
#include <zolt/broker/net_position.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/paper/paper_report.hpp>

namespace zolt::paper {

// A fill of no units changes nothing. One whose amounts leave the supported range leaves the
// position as it was and is logged as an error, so that the fills after it still book.
void paper_position_apply_fill(PaperPosition& position, Side side, std::uint32_t quantity,
                               const Decimal& price);

}  // namespace zolt::paper
