#pragma once
// The arithmetic of a net position, in one place, so that the paper broker, the engine and the
// store get the same numbers. Exact decimal arithmetic; nothing is rounded to a tick or to places.
#include <concepts>
#include <cstdint>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::paper {

struct NetPosition {
  std::int64_t quantity = 0;  // positive long, negative short, 0 flat
  Decimal average_price;      // of the open quantity; 0 when flat
  Decimal realised_pnl;       // booked by every closing fill so far

  friend bool operator==(const NetPosition&, const NetPosition&) = default;
};

// A fill that reduces, closes or reverses the position realises (price - average) on the closed
// part; a reversal opens the rest at the fill price. A fill that opens or adds averages in. A fill
// of quantity 0 changes nothing.
NetPosition net_position_after_fill(const NetPosition& position, Side side, std::uint32_t quantity,
                                    const Decimal& price);
// (price - average) x signed quantity: a short gains when the price falls.
Decimal net_position_unrealised_pnl(const NetPosition& position, const Decimal& price);

// A record that carries a net position among its own identity fields (the paper position, the
// stored position).
template <class P>
concept NetPositionRecord = requires(P p) {
  { p.net_quantity } -> std::convertible_to<std::int64_t>;
  { p.average_price } -> std::convertible_to<Decimal>;
  { p.realised_pnl } -> std::convertible_to<Decimal>;
};

template <NetPositionRecord P>
NetPosition net_position_of(const P& record) {
  return {record.net_quantity, record.average_price, record.realised_pnl};
}

template <NetPositionRecord P>
void position_apply_fill(P& record, Side side, std::uint32_t quantity, const Decimal& price) {
  const auto next = net_position_after_fill(net_position_of(record), side, quantity, price);
  record.net_quantity = next.quantity;
  record.average_price = next.average_price;
  record.realised_pnl = next.realised_pnl;
}

template <NetPositionRecord P>
Decimal position_unrealised_pnl(const P& record, const Decimal& price) {
  return net_position_unrealised_pnl(net_position_of(record), price);
}

// Realised plus unrealised at the price.
template <NetPositionRecord P>
Decimal position_total_pnl(const P& record, const Decimal& price) {
  return record.realised_pnl + position_unrealised_pnl(record, price);
}

}  // namespace zolt::paper
