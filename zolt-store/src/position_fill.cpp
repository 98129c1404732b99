#include <zolt/broker/net_position.hpp>
#include <zolt/store/position_fill.hpp>

namespace zolt::store {
namespace {

void open_round_trip(Position& position, UtcTime at) {
  position.exit_price.reset();
  position.exit_quantity = 0;
  position.closed_at.reset();
  position.opened_at = at;
}

}  // namespace

std::expected<void, FillError> position_row_apply_fill(Position& position, Side side,
                                                       std::uint32_t quantity, Decimal price,
                                                       UtcTime at) {
  Position next = position;
  const std::int64_t before = next.position.net_quantity;
  const std::uint64_t closed = broker::closed_quantity(before, side, quantity);
  if (auto applied = broker::position_apply_fill(next.position, side, quantity, price); !applied) {
    return applied;
  }
  const std::int64_t after = next.position.net_quantity;

  if (before == 0) {
    open_round_trip(next, at);
  } else if (closed > 0) {
    std::int64_t exit_quantity = 0;
    if (__builtin_add_overflow(next.exit_quantity, closed, &exit_quantity)) {
      return std::unexpected(FillError::OutOfRange);
    }
    const auto exit_price = broker::weighted_price(next.exit_price.value_or(Decimal()),
                                                   next.exit_quantity, price, closed);
    if (!exit_price) return std::unexpected(FillError::OutOfRange);
    next.exit_price = exit_price;
    next.exit_quantity = exit_quantity;
  }

  if (after == 0) {
    next.closed_at = at;
  } else {
    if (before != 0 && (after < 0) != (before < 0)) open_round_trip(next, at);
    next.entry_price = next.position.average_price;
  }
  position = std::move(next);
  return {};
}

}  // namespace zolt::store
