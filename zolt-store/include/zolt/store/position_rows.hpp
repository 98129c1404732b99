#pragma once
// The program's own book of positions: one row per mode, strategy, instrument and product.
#include <cstdint>
#include <optional>
#include <string>
#include <zolt/broker/broker_position.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/statement.hpp>

namespace zolt::store {

struct Position {
  std::string strategy_id;  // empty for a manual or unassigned position
  // The net position: mode, key, product, net quantity, average price, realised P&L.
  broker::BrokerPosition position;
  std::optional<Decimal> stop_price;
  std::optional<Decimal> target_price;
  std::optional<Decimal> best_price;  // the high of a long, the low of a short, for trailing
  std::optional<std::string> broker_stop_id;  // the SL-M order protecting it at the broker
  std::optional<UtcTime> opened_at;           // when the current round trip opened
  std::optional<Decimal> entry_price;
  std::optional<Decimal> exit_price;  // average of the fills that reduced it this round trip
  std::int64_t exit_quantity = 0;
  std::optional<UtcTime> closed_at;  // when it went flat
  std::optional<std::uint32_t> leg;  // the strategy leg template that opened it
  UtcTime updated_at;

  friend bool operator==(const Position&, const Position&) = default;
};

// A whole `position` row. Mode, exchange and product texts and the decimals must decode (the
// Corrupt error of the first that does not); times outside the calendar range read as the epoch;
// a leg outside 0 to 4294967295 reads as none.
StoreResult<Position> position_from_row(const sql::Row& row);

// A flat position (everything 0 or absent) for the first fill of a key without a row.
Position position_new(std::string strategy_id, InstrumentKey key, TradingMode mode, Product product,
                      UtcTime now);

}  // namespace zolt::store
