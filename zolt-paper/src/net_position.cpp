#include <algorithm>
#include <zolt/paper/net_position.hpp>

namespace zolt::paper {

namespace {

int sign_of(std::int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// |value| as a decimal: the magnitude of INT64_MIN does not fit the integer type.
Decimal magnitude(std::int64_t value) { return Decimal(value).abs(); }

}  // namespace

NetPosition net_position_after_fill(const NetPosition& position, Side side, std::uint32_t quantity,
                                    const Decimal& price) {
  if (quantity == 0) return position;
  const std::int64_t q = position.quantity;
  const std::int64_t signed_fill =
      side == Side::Buy ? std::int64_t{quantity} : -std::int64_t{quantity};
  NetPosition next = position;
  if (q != 0 && sign_of(signed_fill) != sign_of(q)) {
    const Decimal closed = std::min(magnitude(q), Decimal(quantity));
    next.realised_pnl += (price - position.average_price) * closed * Decimal(sign_of(q));
    next.quantity = q + signed_fill;
    if (next.quantity == 0) {
      next.average_price = Decimal();
    } else if (sign_of(next.quantity) != sign_of(q)) {
      next.average_price = price;
    }
    return next;
  }
  const Decimal held = magnitude(q);
  next.average_price =
      (position.average_price * held + price * Decimal(quantity)) / (held + Decimal(quantity));
  next.quantity = q + signed_fill;
  return next;
}

Decimal net_position_unrealised_pnl(const NetPosition& position, const Decimal& price) {
  return (price - position.average_price) * Decimal(position.quantity);
}

}  // namespace zolt::paper
