#pragma once
// Small rules of the paper book shared by the intake, the funds and the fills.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <zolt/core/trading.hpp>

namespace zolt::paper {

// Pending, open or waiting for its trigger: the orders the working book keeps.
inline bool is_working(OrderStatus status) {
  return status == OrderStatus::Pending || status == OrderStatus::Open ||
         status == OrderStatus::TriggerPending;
}

// The exchanges whose contracts SPAN prices.
inline bool derivative_exchange(Exchange exchange) {
  return exchange == Exchange::NFO || exchange == Exchange::BFO || exchange == Exchange::CDS ||
         exchange == Exchange::BCD || exchange == Exchange::MCX;
}

inline std::int64_t signed_quantity(Side side, std::uint32_t quantity) {
  return side == Side::Buy ? std::int64_t{quantity} : -std::int64_t{quantity};
}

// |value|, held to the largest order quantity.
inline std::uint32_t capped_magnitude(std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(magnitude, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace zolt::paper
