#pragma once
// One margin-bearing item of the paper book: a position, the unfilled part of a working order,
// or an order about to be placed.
#include <cstdint>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::paper {

struct PaperExposure {
  InstrumentKey key{};
  Decimal price;               // what it is valued at
  std::uint32_t quantity = 0;  // units
  // The part of `quantity` that would close an opposite open position rather than open new
  // exposure. An exposure with closing_quantity >= quantity blocks nothing.
  std::uint32_t closing_quantity = 0;
  Side side = Side::Buy;
  Product product = Product::Mis;

  std::uint32_t opening_quantity() const {
    return quantity > closing_quantity ? quantity - closing_quantity : 0;
  }

  friend bool operator==(const PaperExposure&, const PaperExposure&) = default;
};

}  // namespace zolt::paper
