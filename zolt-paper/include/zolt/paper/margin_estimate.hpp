#pragma once
// The rule-of-thumb margin of one exposure: a percentage of the contract value, the whole value
// of a delivery-style cash trade, the premium of a bought option, and for a sold option the
// larger of a percentage of its strike value and its premium.
#include <cstdint>
#include <optional>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/paper/account.hpp>

namespace zolt::paper {

// Pure and exact (no rounding). The contract type comes from the trading symbol ("...FUT",
// "...CE", "...PE"); `strike`, the instrument master's strike when known, wins over a strike
// read from the symbol. `quantity` is in units.
Decimal paper_margin_estimate(const PaperAccount& account, const InstrumentKey& key,
                              Product product, Side side, std::uint32_t quantity, Decimal price,
                              std::optional<Decimal> strike);

}  // namespace zolt::paper
