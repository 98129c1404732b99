#include <algorithm>
#include <zolt/broker/net_position.hpp>

namespace zolt::broker {
namespace {

int sign_of(std::int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// |value|: the magnitude of INT64_MIN does not fit the signed type.
std::uint64_t magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Decimal steps that give nothing once any step has failed.
struct Exact {
  std::optional<Decimal> value;
  Exact operator+(const Exact& other) const { return both(other, &Decimal::checked_add); }
  Exact operator-(const Exact& other) const { return both(other, &Decimal::checked_sub); }
  Exact operator*(const Exact& other) const { return both(other, &Decimal::checked_mul); }
  Exact operator/(const Exact& other) const { return both(other, &Decimal::checked_div); }

 private:
  Exact both(const Exact& other,
             std::optional<Decimal> (Decimal::*op)(const Decimal&) const) const {
    if (!value || !other.value) return {};
    return {((*value).*op)(*other.value)};
  }
};

Exact exact(const Decimal& value) { return {value}; }

}  // namespace

std::string_view fill_error_text(FillError error) {
  switch (error) {
    case FillError::ZeroQuantity:
      return "a fill needs a quantity of at least 1";
    case FillError::OutOfRange:
      return "the fill's amounts are beyond the supported range";
  }
  return {};
}

std::expected<void, FillError> position_apply_fill(BrokerPosition& position, Side side,
                                                   std::uint32_t quantity, const Decimal& price) {
  if (quantity == 0) return std::unexpected(FillError::ZeroQuantity);
  const std::int64_t q = position.net_quantity;
  const int s = side == Side::Buy ? 1 : -1;
  std::int64_t after = 0;
  if (__builtin_add_overflow(q, std::int64_t{s} * quantity, &after)) {
    return std::unexpected(FillError::OutOfRange);
  }
  const std::uint64_t closed = closed_quantity(q, side, quantity);
  if (closed == 0) {
    const auto average = weighted_price(position.average_price, magnitude(q), price, quantity);
    if (!average) return std::unexpected(FillError::OutOfRange);
    position.average_price = *average;
  } else {
    const auto realised =
        exact(position.realised_pnl) +
        (exact(price) - exact(position.average_price)) * exact(closed) * exact(sign_of(q));
    if (!realised.value) return std::unexpected(FillError::OutOfRange);
    position.realised_pnl = *realised.value;
    if (after == 0) {
      position.average_price = Decimal();
    } else if (sign_of(after) != sign_of(q)) {
      position.average_price = price;
    }
  }
  position.net_quantity = after;
  return {};
}

std::uint64_t closed_quantity(std::int64_t net_quantity, Side side, std::uint32_t quantity) {
  const bool reduces = side == Side::Buy ? net_quantity < 0 : net_quantity > 0;
  return reduces ? std::min<std::uint64_t>(magnitude(net_quantity), quantity) : 0;
}

std::optional<Decimal> weighted_price(const Decimal& first, const Decimal& first_quantity,
                                      const Decimal& second, const Decimal& second_quantity) {
  return ((exact(first) * exact(first_quantity) + exact(second) * exact(second_quantity)) /
          (exact(first_quantity) + exact(second_quantity)))
      .value;
}

Decimal position_unrealised_pnl(const BrokerPosition& position, const Decimal& price) {
  return (price - position.average_price) * Decimal(position.net_quantity);
}

Decimal position_total_pnl(const BrokerPosition& position, const Decimal& price) {
  return position.realised_pnl + position_unrealised_pnl(position, price);
}

}  // namespace zolt::broker
